/*
 * Colours a field: window colour when ControllaRegIvaEle accepts its text, error colour otherwise.
 */
#include "company/ParametriAzienda.h"
#include "company/ParametriHost.h"
#include "suite/ui/ProprietaControlli.h"

#include <QLineEdit>

void ColoraRegIvaEle(QLineEdit* campo) {
    QString codice = campo->text();
    ImpostaColoreSfondo(campo, ControllaRegIvaEle(codice, true) ? glColFinestra : glColErrore);
}
