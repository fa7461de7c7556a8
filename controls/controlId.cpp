/*
 * Tags widgets with an integer held in a dynamic property and finds one again by searching a
 * parent's descendants.
 */
#include "controls/controlId.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* controlIdProperty = "controlId";
}

void setControlId(QWidget* control, int id)
{
    if (control)
        control->setProperty(controlIdProperty, id);
}

int controlId(const QWidget* control)
{
    if (!control)
        return -1;
    // toInt reports an unset property through ok, so that case gives -1 and not 0.
    bool ok = false;
    const int id = control->property(controlIdProperty).toInt(&ok);
    return ok ? id : -1;
}

QWidget* findControl(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    for (QWidget* widget : parent->findChildren<QWidget*>()) {
        if (controlId(widget) == id)
            return widget;
    }
    return nullptr;
}
