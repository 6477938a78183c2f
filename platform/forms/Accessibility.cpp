#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <mutex>

namespace forms {

namespace {

const char* const RoleProperty = "twk_accessibleRole";

// Held by a label that acts as a link: the action its click runs.
class LinkPress : public QObject {
public:
    LinkPress(QLabel* label, std::function<void()> press)
        : QObject(label), m_press(std::move(press)) {
        setObjectName(QStringLiteral("twk_linkPress"));
    }
    void operator()() const { m_press(); }

private:
    std::function<void()> m_press;
};

class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction() || !widget()->isEnabled())
            return;
        // The press may close the label's window; the label then goes with it.
        if (const auto* press = link())
            (*press)();
    }

private:
    const LinkPress* link() const {
        return widget()->findChild<LinkPress*>(QStringLiteral("twk_linkPress"),
                                               Qt::FindDirectChildrenOnly);
    }
};

QAccessibleInterface* formsFactory(const QString& /*className*/, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->findChild<LinkPress*>(QStringLiteral("twk_linkPress"),
                                         Qt::FindDirectChildrenOnly))
            return new LinkLabelAccessible(label);
        return nullptr;
    }
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

void installFactory() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(formsFactory); });
}

// Qt makes and keeps an object's interface at its first event (a label's text, a window's
// caption), before the object is told to be anything else: that one is dropped, and the next
// asks the factory again.
void forgetInterface(QObject* object) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installFactory();
    widget->setProperty(RoleProperty, int(role));
    forgetInterface(widget);
}

void actAsLink(QLabel* label, std::function<void()> press) {
    installFactory();
    new LinkPress(label, std::move(press));
    forgetInterface(label);
}

} // namespace forms
