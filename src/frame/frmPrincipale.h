#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QTimer;

// The hidden main window: loaded first by start-up, shown only during a close attempt (with
// "Chiusura in corso") or behind a message, unloaded last. Its two timers run the deferred
// close (timChiudi) and the deferred focus (TimVarie); both tick only while the event loop runs.
class frmPrincipale : public QWidget {
    Q_OBJECT

public:
    QLabel* lblChiusura;
    QTimer* timChiudi;
    QTimer* TimVarie;

    int16_t oiChiudi = 0;     // close pending: 0 none, 1 armed by ChiudiProgramma, 2 requested
    int16_t oiFlagVarie = 0;  // 1 while a deferred focus is pending
    QString osNomeForm;       // the window of the deferred focus
    bool obRiprova = false;
    int16_t oiTmpAttesa = 0;  // retry interval of the deferred close, in milliseconds

    frmPrincipale();

    Q_INVOKABLE void Form_Load();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void timChiudi_Timer();
    void timVarie_Timer();
};

// The hidden main window while it is loaded.
extern QPointer<frmPrincipale> gFrmPrincipale;
