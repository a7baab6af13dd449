#include "GLDriver.h"

#include "Messages.h"

#include <cfenv>

namespace GLDriver {

void InitOpenGL() {
    // A flag left pending from earlier work would trap at the first x87
    // instruction that checks for them once its trap is unmasked: clear first.
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
}

QString DriverChoiceProblem() {
    const QString driver = qEnvironmentVariable("GALLIUM_DRIVER");
    if (driver.isEmpty())
        return {};
    return Translated("OpenGL",
                      "the driver that GALLIUM_DRIVER=%1 names could not be loaded; unset "
                      "GALLIUM_DRIVER to let Mesa choose one that works here",
                      Printable(driver));
}

bool IndirectRenderingAsked() {
    const QString value = qEnvironmentVariable("LIBGL_ALWAYS_INDIRECT").toLower();
    return value == "1" || value == "true" || value == "y" || value == "yes";
}

} // namespace GLDriver
