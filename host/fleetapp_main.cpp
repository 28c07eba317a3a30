// The stand-alone calendar notepad: the fleetapp library with its application object, and chargebook,
// whose tooltip class the skinned windows create by its name nvo_tooltip.
#include <QApplication>

#include "datawindow/definition.h"
#include "fleetapp.h"
#include "register_chargebook.h"
#include "register_fleetapp.h"
#include "window/dialogs.h"
#include "window/window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vt::loadToolkitTranslations();
    register_fleetapp();
    register_chargebook();
    vt::dw::setLibraryOrder({"fleetapp", "chargebook"});
    fleetapp application;
    application.create();
    application.open(argc > 1 ? argv[1] : "");
    const int rc = vt::openWindows().empty() ? 0 : app.exec();
    vt::closeAllWindows();
    application.destroy();
    return rc;
}
