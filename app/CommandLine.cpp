#include "CommandLine.h"

#include "ProgramInfo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kContinue = -1;
constexpr int kUsageError = 2;

// The toolkit's own options as its start-up reads them; each may also be written with two dashes.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
    bool valueAfterEquals; // "-style=Fusion" as well as "-style Fusion"
};

constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true, false},        {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},          {"qwindowgeometry", true, false},    {"geometry", true, false},
    {"qwindowtitle", true, false},    {"title", true, false},              {"qwindowicon", true, false},
    {"icon", true, false},            {"session", true, false},            {"display", true, false},
    {"name", true, false},            {"style", true, true},               {"stylesheet", true, true},
    {"reverse", false, false},        {"widgetcount", false, false},       {"sync", false, false},
    {"nograb", false, false},         {"dograb", false, false},            {"testability", false, false},
    {"qmljsdebugger", false, true},
};

constexpr const char* kHelp =
    "Aufruf: quorvel [OPTION …]\n"
    "Mehrwertsteuerberechnung: Netto, Mehrwertsteuer und Brutto werden beim Tippen\n"
    "ineinander umgerechnet, mit den Mehrwertsteuersätzen von 17 europäischen Ländern.\n"
    "\n"
    "Optionen:\n"
    "  -h, --help          diese Hilfe zeigen und beenden\n"
    "      --version       die Versionsnummer zeigen und beenden\n"
    "\n"
    "Dazu die Optionen von Qt, unter anderem:\n"
    "  -platform NAME      Plattform-Plugin (xcb, wayland, offscreen …)\n"
    "  -style NAME         Stil der Bedienelemente, z. B. Fusion\n"
    "  -display ANZEIGE    X-Server, auf dem das Fenster erscheint\n"
    "  -reverse            Anordnung von rechts nach links\n"
    "\n"
    "Einstellungen: $XDG_CONFIG_HOME/Tellaryn/quorvel.conf (sonst ~/.config/…),\n"
    "Vorgaben des Systems: /etc/xdg/Tellaryn/quorvel.conf. Mehr dazu: man quorvel\n";

constexpr const char* kVersion = "quorvel " QUORVEL_VERSION "\n" QUORVEL_COPYRIGHT "\n";

int Complain(const char* what, const char* argument)
{
    std::fprintf(stderr, "quorvel: %s „%s“ (Hilfe: quorvel --help)\n", what, argument);
    return kUsageError;
}

// The answer goes to standard output; a full disk or a closed pipe is an error, not a success.
int Answer(const char* text)
{
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    if (written)
        return 0;
    std::fputs("quorvel: die Ausgabe konnte nicht geschrieben werden\n", stderr);
    return 1;
}

const ToolkitOption* FindToolkitOption(std::string_view name)
{
    for (const ToolkitOption& option : kToolkitOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

} // namespace

int HandleCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        const std::string_view arg(argument);
        if (arg == "-h" || arg == "--help")
            return Answer(kHelp);
        if (arg == "--version")
            return Answer(kVersion);
        if (arg == "--") {
            // The program takes no file names or other operands.
            if (i + 1 < argc)
                return Complain("unerwartetes Argument", argv[i + 1]);
            return kContinue;
        }
        if (arg.size() < 2 || arg[0] != '-')
            return Complain("unerwartetes Argument", argument);

        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool hasValue = equals != std::string_view::npos;
        if (hasValue)
            name = name.substr(0, equals);
        const ToolkitOption* option = FindToolkitOption(name);
        if (option == nullptr || (hasValue && !option->valueAfterEquals))
            return Complain("unbekannte Option", argument);
        if (option->takesValue && !hasValue) {
            if (i + 1 >= argc)
                return Complain("fehlender Wert für die Option", argument);
            ++i;
        }
    }
    return kContinue;
}
