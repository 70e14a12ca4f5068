#pragma once

#include "frame/Riquadri.h"

// The boxes shown to the user: the program's box `frmMsgCom`, Qt's message box and input box.
class RiquadriQt : public Riquadri {
public:
    int MsgCom(const ArgomentiMsgCom& argomenti) override;
    int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
               const QString& titolo) override;
    QString InputBox(const QString& prompt, const QString& titolo,
                     const QString& predefinito) override;
    void FormMostrata(const QString& nome) override;
};
