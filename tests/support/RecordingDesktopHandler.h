// The desktop a test installs (forms::setDesktopHandler): records what it was handed, and answers
// as told.
#pragma once

#include "forms/DesktopHandler.h"

#include <QStringList>

namespace forms {

class RecordingDesktopHandler : public DesktopHandler {
public:
    bool open(const QString& link, QString& why) override {
        opened << link;
        if (!succeeds)
            why = failure;
        return succeeds;
    }

    QStringList opened;
    bool succeeds = true;
    QString failure; // what the desktop says when it does not succeed
};

} // namespace forms
