# The fuzz targets, named once for the fuzzers (fuzz/) and for their corpus replay (tests/fuzz/):
# each <Name> is the source fuzz/<Name>Fuzz.cpp with its corpus in fuzz/corpus/<Name>Fuzz.
set(QUORVEL_FUZZ_TARGETS Bmp FormatNumber Jpeg NumberParse Tokenizer)
# What the targets link; the JPEG target compares the loader's pixels with libjpeg's own decode.
set(QUORVEL_FUZZ_LIBS quorvel_platform quorvel_calc quorvel_banner quorvel_picture JPEG::JPEG)
