// The process entry: start-up under the menu host, then the event loop until the last window
// has been unloaded.
#include "app/ModuloPrincipale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ImpostaProcesso();
    return EseguiProgramma();
}
