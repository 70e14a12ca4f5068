#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The program's progress window ("In Elaborazione"): the progress display `IndicatoreAvanz`
// draws into its bar and labels, found by their names. Loading it only fits it to the screen;
// everything else on it is done by the display.
class frmInElab : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)

public:
    QProgressBar* proDaFare;
    QLabel* LabMsgElab;
    QLabel* LabFatti;
    QLabel* LabDi;
    QLabel* labDaFare;
    QLabel* PicMsgElab;

    double odRisVidVal = 1;
    QString osRisVidKey;
    QString osKeySec;

    // The one window: loaded on first use (Form_Load), not shown.
    static frmInElab& Carica();
    // The window when it is loaded, else null.
    static frmInElab* Caricata();
    // Unloads the window, if loaded. Never raises.
    static void Scarica();

private:
    frmInElab();
    void Form_Load();
};
