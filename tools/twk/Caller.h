// Calls into the component: TWK_Class created once by its class identifier, each method called
// by name through IDispatch, and the application the windows of some methods need, made only
// when one of them is called.
#pragma once

#include "CheckedCall.h"
#include "Console.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "display/Display.h"

#include <QApplication>
#include <QString>
#include <memory>

namespace twktool {

class Caller {
public:
    explicit Caller(char** argv) : m_argv(argv) {}
    ~Caller();
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Returns 0, 1 (the call failed) or 2 (the call was malformed); messages go to stderr
    // prefixed with `where`.
    int call(const Call& call, const QString& where);

    // Lets windows the calls left open (the help browser) run until the user closes them.
    void waitForWindows();

private:
    QString ensureApplication(const QString& failure);

    char** m_argv;
    std::unique_ptr<display::ApplicationArguments> m_toolkit; // outlives the application
    std::unique_ptr<QApplication> m_application;
    bool m_headless = false;
    ConsoleSeam m_console;
    com::Ptr<IDispatch> m_object;
};

} // namespace twktool
