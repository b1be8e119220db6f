#pragma once

#include <QCoreApplication>
#include <QString>

namespace nimbra {

// The text shown for an English key: its translation when one is installed, else the key itself.
inline QString localized(const char* englishText)
{
    return QCoreApplication::translate("TandrelNimbra", englishText);
}

} // namespace nimbra
