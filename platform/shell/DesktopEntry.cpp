#include "DesktopEntry.h"

#include <QGuiApplication>

void platform::SetDesktopEntryId(const char* id)
{
    // A static setting of the toolkit: it may be made before the application object exists.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(id != nullptr ? id : ""));
}
