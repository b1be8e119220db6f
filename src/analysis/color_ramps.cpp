/*
 * Joins prefix, name and extension; the name is not checked.
 */
#include "analysis/color_ramps.h"

namespace nimbra {

QString rampResourcePath(const QString& name)
{
    return QStringLiteral(":/ramps/") + name + QStringLiteral(".png");
}

} // namespace nimbra
