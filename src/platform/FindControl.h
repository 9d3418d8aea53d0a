// A control of a form by its name, for the groups of controls that the pages find at run time
// ("CheckBox%d", "panChNo%d", "cmbLogic%d").
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace platform {

// The control named `name` among the descendants of `form`. The forms are part of the program: one
// without the control is a build fault, not a user's error, and stops the program at once.
template <typename T> T* FindControl(QWidget* form, const QString& name) {
    T* control = form->findChild<T*>(name);
    if (!control)
        qFatal("%s has no control named %s", form->metaObject()->className(), qPrintable(name));
    return control;
}

} // namespace platform
