// A program's start as tarnwick makes it: the platform guard, then an application on the
// platforms named by its one argument. Prints "up" once the application exists.
#include "display/Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const display::FatalPlatformGuard guard("display_probe: ");
    display::ApplicationArguments arguments({QByteArrayLiteral("display_probe")}, argv[1]);
    const QGuiApplication application(arguments.argc(), arguments.argv());
    std::puts("up");
    return 0;
}
