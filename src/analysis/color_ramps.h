#pragma once

#include <QString>

namespace nimbra {

// The resource path of a colour ramp by its name, for example ":/ramps/brv-grad.png". A name
// without a ramp gives a path that holds no image.
QString rampResourcePath(const QString& name);

} // namespace nimbra
