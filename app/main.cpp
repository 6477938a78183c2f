// tarnwick: the link editor. It takes no command-line arguments.
#include "MainForm.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "forms/FormInstance.h"
#include "forms/ProgramIcon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TWK_VERSION));
    QApplication::setWindowIcon(forms::programIcon());

    // The component library beside the program serves TWK_Class without registration; it is
    // loaded at the first component object, not now.
    com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));

    forms::FormInstance<MainForm>::show();
    return QApplication::exec();
}
