// softkey: the window that converts ink files and edits the keys.
#include "app/SoftKeyApp.h"
#include "platform/Texts.h"
#include "platform/Version.h"

#include <cstdio>
#include <cstring>

namespace {

// The help prints USAGE, then texts::KEY_FOLDER_HELP, then USAGE_TAIL, so the text on the key
// folder sits between the option list and the notes on where the settings, pictures and help page
// are read.
constexpr const char* USAGE = "Usage: softkey\n"
                              "Opens the window that converts ink files into HTML pages (drop the files on its\n"
                              "list) and edits the outputs of the keys of the keyboard sheet.\n"
                              "\n"
                              "  --help      show this help and exit\n"
                              "  --version   show the version and exit\n"
                              "\n";

constexpr const char* USAGE_TAIL = "The key settings are saved back into the folder they were read from (the previous\n"
                                   "softKB.skb stays as softKB.skb.bak). The background pictures (skin.bmp,\n"
                                   "skinsetup.bmp) and the help page (help.html) come from that folder when it holds\n"
                                   "them, else from the installed default files. The tooltip of the window names the\n"
                                   "folder in use.\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered without a display, for people and for help2man.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s%s", USAGE, softkey::texts::KEY_FOLDER_HELP, USAGE_TAIL);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        // Writes "softkey " and the version on stdout; the status is 0.
        std::printf("softkey %s\n", softkey::VERSION);
        return 0;
    }
    softkey::CSoftKeyApp app(argc, argv);
    // The status InitInstance returns becomes the exit status of the program.
    return app.InitInstance();
}
