# A Debian package of the install tree: cpack -G DEB in the build dir.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talmiro)
set(CPACK_PACKAGE_VENDOR "Projekt TALMIRO")
set(CPACK_PACKAGE_CONTACT "Projekt TALMIRO <talmiro@talmiro.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows what this machine's OpenGL implementation offers")
# Lines of the extended description stay within 80 columns. Joined by
# string(CONCAT) from quoted parts, so that a ";" in the text stays text.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "TALMIRO opens a window with an OpenGL context and shows, on three German\n"
    "pages, the implementation's version strings and extensions, the bit depths\n"
    "of the framebuffer it grants and some of its limits. talmiro --dump and\n"
    "--json print the same facts; --compare, --require and --common weigh the\n"
    "facts of several machines against each other and against a baseline.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed into a staging folder through DESTDIR with the prefix /usr, so
# that the configuration files land in /etc (see data/CMakeLists.txt).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Found by dpkg-shlibdeps: the libraries talmiro links. Added here: what it
# finds at run time: the font it asks for (Arial, metric-compatible).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The Wayland platform plugin: without it Qt runs the window through
# XWayland only, and --platform wayland fails.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The maintainer scripts, in the form dh_installsystemd gives them: the
# timer's links recorded on installation and removed on purge, however it was
# enabled; the units stopped on removal and systemd reloaded; on purge, the
# published facts removed too. /etc/default/talmiro is a configuration file.
set(TALMIRO_CONFFILES ${CMAKE_CURRENT_BINARY_DIR}/conffiles)
file(WRITE ${TALMIRO_CONFFILES} "/etc/default/talmiro\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/debian/postinst ${PROJECT_SOURCE_DIR}/data/debian/prerm
    ${PROJECT_SOURCE_DIR}/data/debian/postrm ${TALMIRO_CONFFILES})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
