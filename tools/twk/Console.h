// What twk says on the console besides the calls' results: its error lines, and, on a platform
// that shows nothing, what a message box would have said.
#pragma once

#include "forms/Modal.h"

#include <QString>

namespace twktool {

// One line on stderr: "twk: ", then `where` and `what`, control characters escaped.
void printError(const QString& where, const QString& what);

// Says on stderr what a message box would show, and takes the answer that changes nothing.
class ConsoleSeam : public forms::ModalSeam {
public:
    forms::Answer message(QWidget*, const forms::MessageRequest& request) override;
    forms::FileAnswer file(QWidget*, const forms::FileRequest&) override { return {}; }
};

} // namespace twktool
