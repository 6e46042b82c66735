# Writes the program icon's larger PNG pictures (res/icons/<size>.png) into a C++ source as byte
# arrays, so the program carries them without a resource compiler.
#   cmake -DICON_DIR=... -DSIZES=48,64 -DOUTPUT=file.cpp -P EmbedIconPngs.cmake
string(REPLACE "," ";" SIZES "${SIZES}")
set(arrays "")
set(list "")
foreach(size ${SIZES})
    file(READ ${ICON_DIR}/${size}.png hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const BYTE kPng${size}[] = {\n    ${bytes}\n};\n\n")
    string(APPEND list "        {kPng${size}, sizeof kPng${size}},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Made by the build from res/icons (EmbedIconPngs.cmake); do not edit.
#include \"DialogTemplate.h\"

#include <vector>

namespace {

${arrays}} // namespace

std::vector<IconPngImage> ProgramIconPngImages()
{
    return {
${list}    };
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
