/*
 * Puts the unsaved-work question in a message box and narrows the reply to three values, so
 * callers need to handle only Yes, No and Cancel. The prompt is translated at each call.
 */
#include "SaveQuestion.h"

#include "LinkDocument.h"

#include <QCoreApplication>

namespace savequestion {

forms::Answer askToSave(QWidget* parent) {
    const forms::Answer answer =
        forms::msgBox(QCoreApplication::translate("SaveQuestion", SavePromptSource),
                      forms::Buttons::YesNoCancel, linkdoc::BareTitle, forms::Icon::None, parent);
    // Anything but Yes or No is a Cancel.
    return answer == forms::Answer::Yes || answer == forms::Answer::No ? answer
                                                                       : forms::Answer::Cancel;
}

} // namespace savequestion
