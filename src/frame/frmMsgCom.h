#pragma once

#include "frame/Riquadri.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's message window: a text and one to three buttons. It sizes itself to the text:
// short texts in a centred label, texts too long for the screen in a scrolling text box as
// tall as the room above the taskbar. One window serves one call: it is built for the call,
// scaled by gdRisMsgCom, shown modally and destroyed.
class frmMsgCom : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)

public:
    QLabel* LabMessaggio;
    QPlainTextEdit* txtMessaggio;
    QList<QPushButton*> ComEsegui;  // element 0 by design; 1 and 2 made by the call

    double odRisVidVal = 1;
    QString osRisVidKey;
    QString osKeySec;

    frmMsgCom();
    ~frmMsgCom() override;

    // The window while a call is using it, else null.
    static frmMsgCom* Aperta();

    // Lays the window out for the arguments, shows it modally and returns the 1-based number of
    // the button pressed. Closing it without a button gives the cancel button, else the last.
    int Esegui(const ArgomentiMsgCom& argomenti);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void ComEsegui_Click(int index);
    int PixelX(double twips) const;
    int PixelY(double twips) const;
    int TwipsX(int pixel) const;
    int TwipsY(int pixel) const;

    double m_twipsX = 15;
    double m_twipsY = 15;
    int m_risposta = 0;
    int m_predefinito = 0;  // 1-based; 0 when Enter has no default button
    int m_annulla = 0;      // 1-based; 0 when Esc presses nothing
};
