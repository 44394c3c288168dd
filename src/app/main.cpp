// softkey: the window that converts ink files and edits the keys.
#include "app/SoftKeyApp.h"

int main(int argc, char** argv)
{
    softkey::CSoftKeyApp app(argc, argv);
    return app.InitInstance();
}
