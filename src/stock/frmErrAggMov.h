#pragma once

#include "stock/ErrAggMov.h"

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;

// The posting error window: the movement, its reason, warehouses, price list, currency and
// rate, the row's article, quantities and values, and the error line. "Prosegui" closes it.
class frmErrAggMov : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)

public:
    frmErrAggMov();

    QLabel* LabMsgErr;
    QLabel* labErrore;
    std::array<QLabel*, ErrAggMov::kValori> Lab{};     // Lab(10) .. Lab(150)
    std::array<QLabel*, ErrAggMov::kValori> Label1{};  // their captions
    QPushButton* comPresegui;

    double odRisVidVal = 1;
    QString osKeySec;

    // Fits the window to the screen.
    void Form_Load();
    // Caption, headline, values and error line.
    void Riempi(const ErrAggMov& dati);
    // The label Lab(indice), indice 10, 20, ... 150.
    QLabel* LabIndice(int indice) const { return Lab.at(static_cast<size_t>(indice / 10 - 1)); }

public slots:
    void comPresegui_Click();
};

// The window as the posting loops' report of a failed row: loaded, filled and shown modally
// each time, with the default mouse pointer while it is up. When the boxes answer by
// themselves (EVASPRE_UI=auto or a script) it announces itself and closes at once.
class FinestraFormErrAggMov : public FinestraErrAggMov {
public:
    void Mostra(const ErrAggMov& dati) override;
};
