#pragma once

#include <QDialog>
#include <QString>
#include <QTableView>
#include <memory>

class Dravek;
class ModelloCambi;
class QCheckBox;
class QPushButton;

// The rate grid: a table whose cell being edited can be committed on demand.
class GrigliaCambi : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;
    // Writes what is typed in the open editor, if any, into the model.
    void ConfermaCella();
};

// "Cambi": the exchange rates of the foreign currencies of an automatic run. The caller sets
// `ogCambi` (the engine's own collection: one item per currency with its proposed rate and
// the date of the rate) and shows the form modally; "&Chiudi" writes every rate back into the
// collection and hides the form, once every rate is given and greater than zero. Closing the
// window otherwise (close box, Esc) writes nothing and cancels the run: Confermato() is false.
class FrmInpCambi : public QDialog {
    Q_OBJECT
    // What the screen scaling reads and writes: the key and the factor of the form. The
    // column widths are text widths in the form's font and do not take the factor.
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)

public:
    QString osKeySec;
    std::shared_ptr<Dravek> ogCambi;
    double odRisVidVal = 1;

    GrigliaCambi* dbgCambi;
    QPushButton* ComChiudi;
    QCheckBox* CheAggTutti;  // never shown nor read; bounds the place of "&Chiudi"

    FrmInpCambi();
    ~FrmInpCambi() override;

    // Builds the grid from ogCambi; once, before the form is first shown.
    void Form_Load();
    // True once "&Chiudi" has written the rates.
    bool Confermato() const { return mbConfermato; }
    ModelloCambi& Modello() { return *mgModello; }

public slots:
    void ComChiudi_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    ModelloCambi* mgModello;
    bool mbCaricata = false;
    bool mbConfermato = false;
    int miDistChiudi = 0;    // distance of "&Chiudi" from the bottom, pixels
    int miDistAggTutti = 0;  // the same for CheAggTutti
};
