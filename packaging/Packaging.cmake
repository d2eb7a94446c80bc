# The Debian package made by CPack (scripts/package.sh): `cpack -G DEB` in a build configured
# with CMAKE_INSTALL_PREFIX=/usr. Library dependencies are read from the programs by
# dpkg-shlibdeps; what they load at run time without linking is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varrowmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Varrowmere developers <maintainers@varrowmere.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert Microsoft Access databases into LibreOffice Base documents")
set(CPACK_PACKAGE_DESCRIPTION
    "Varrowmere copies every user table of Microsoft Access files (.mdb, .accdb),
with every row, into new LibreOffice Base documents (.odb) with an embedded
HSQLDB database, one document per Access file. It offers a desktop program,
which can show and edit the SQL statements before they run, and the batch
converter varrowmere-convert.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varrowmere.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The HSQLDB engine runs in a JVM that the programs load with dlopen; the embedded Firebird
# engine is a plugin that libfbclient loads at run time; Qt loads its platform plugins at run
# time; the windows use the Liberation fonts; libpq reaches PostgreSQL servers, and LibreOffice's
# own PostgreSQL driver opens the front-end documents written for them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libhsqldb1.8.0-java, default-jre-headless | java-runtime-headless, firebird3.0-server-core, qt6-qpa-plugins, fonts-liberation, libpq5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-base, libreoffice-sdbc-hsqldb, libreoffice-sdbc-firebird, libreoffice-sdbc-postgresql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
