// The stand-alone calendar notepad: the fleetapp library on its own, with its application object.
#include <QApplication>

#include "datawindow/definition.h"
#include "fleetapp.h"
#include "register_fleetapp.h"
#include "window/window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    register_fleetapp();
    vt::dw::setLibraryOrder({"fleetapp"});
    fleetapp application;
    application.create();
    application.open(argc > 1 ? argv[1] : "");
    const int rc = vt::openWindows().empty() ? 0 : app.exec();
    vt::closeAllWindows();
    application.destroy();
    return rc;
}
