#pragma once

#include "manualsel/scPreEvaManu.h"
#include "run/SelezioneManuale.h"

#include <QString>
#include <QTableView>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GestRecordset;
class ModelloGriglia;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// A selection grid: a cell being edited can be committed or dropped on demand, and the
// release of F9 or F10 in its editor is told as the grid's own (the form's key stages never
// see it there).
class GrigliaSelezione : public QTableView {
    Q_OBJECT

public:
    using QTableView::edit;
    using QTableView::QTableView;
    // Writes what is typed in the open editor, if any, through the model (its check
    // included); false when the value was refused or not stored.
    bool ConfermaCella();
    // Closes the open editor, if any, dropping what is typed in it.
    void AnnullaCella();

signals:
    void TastoSuEditore(int piKeyCode, int piShift);

protected:
    bool edit(const QModelIndex& indice, EditTrigger causa, QEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

// "Selezione preventivi da evadere": one group of compatible quotes at a time in three grids
// over the user's work tables (quotes, rows, expenses). The user ticks quotes and expenses,
// types the quantities to deliver and the group's rate, then proceeds (the group is run and
// the next one shown) or cancels. The selection's engine (scPreEvaManu) keeps the work tables;
// the form shows them and tells the engine which rows the user stored.
//
// Keys: the common ones first (F1 help, Ctrl keys offered to the host, Enter), then F10
// stores the row and moves to the next grid; F9 in the body grid proposes the open quantity.
// A click on a yes/no cell switches it on the next turn of the event loop. What a typed
// value, a click or "&Prosegui >>>" does is the engine's rule; the form keeps the layout, the
// column tables, the focus and the keys.
class frmPreEvaManu : public QWidget, public VistaPreEvaManu {
    Q_OBJECT
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
    // What the screen scaling reads and writes: the key and the factor of the form.
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)

public:
    enum { Testa = 0, Corpo = 1, Spese = 2 };

    // The engine the groups run on: the selection's own, which the last manual start handed
    // over; the parameter form's later starts leave it alone.
    std::shared_ptr<scEvaPrev> ogEvaPre;
    QString osKeySec;
    double odRisVidVal = 0;

    std::array<GrigliaSelezione*, 3> dbgLista{};
    std::array<QTimer*, 3> TimSel{};
    QPushButton* comLivelli;
    QPushButton* ComProsegui;
    QPushButton* ComAnnulla;
    QPushButton* ComVisualizza;
    QLineEdit* txtCambio;  // txt(20)
    // "Preventivi del cliente:", "Cambio <currency>:", "Del <date of the rate>".
    std::array<QLabel*, 3> Label1{};
    QLabel* labCliente;     // lab(10)
    QLabel* labDataCambio;  // Label1[2]

    frmPreEvaManu();
    ~frmPreEvaManu() override;

    int oiLoadOk() const { return miLoadOk; }
    // True from the moment the form starts to unload.
    bool Chiusa() const { return mbChiusa; }
    ModelloGriglia& DatLi(int i) const { return *mgModelli[static_cast<size_t>(i)]; }
    scPreEvaManu* Selezione() const { return mgSel.get(); }
    bool MostraLivelli() const { return mbMostraLivelli; }
    // Grid column of each standard head field (0 Utente ... 26 Lingua).
    const std::vector<int>& PosColTesta() const { return miPosColTesta; }

    Q_INVOKABLE void Form_Load();
    // Builds the groups from the engine's filters (ogEvaPre, handed to the selection's engine
    // at each call) and shows the first one, or closes. On a form already showing a group it
    // starts afresh: the ticked quotes released and the work tables emptied.
    void EvasioneManuale();

    void Imposta_Griglia_Testa();
    void Imposta_Griglia_Corpo();
    void Imposta_Griglia_Spese();

    void RicostruisciGriglie(int piGriglie) override;
    void Chiudi() override;

    // The check of a value typed into a cell of grid piIndice, row piRiga: the text may be
    // normalised and other cells of the row set; false refuses it.
    bool dbgLista_BeforeColUpdate(int piIndice, int piRiga, int piColonna, QString& psTesto,
                                  std::map<int, QString>& pcAltre);

public slots:
    void ComProsegui_Click();
    void ComAnnulla_Click();
    void ComVisualizza_Click() {}
    void comLivelli_Click();
    void dbgLista_Click(int Index);
    void TimSel_Timer(int Index);
    void dbgLista_KeyUp(int Index, int KeyCode, int Shift);
    // The selected rows changed: one row selected that is not the current one takes the
    // current row with it.
    void dbgLista_SelChange(int Index);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    // "&Prosegui >>>" clicked by its access key at once.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void MostraPulsLiv();
    void MostraGruppo();
    // Width factor of the columns.
    double Fattore() const;
    int Larghezza(int twips) const;
    // Binds grid i to a new recordset of the SELECT, closing the previous one.
    void ApriGriglia(int i, const QString& sql, const QStringList& campi);
    int AmountDecimals() const;
    void Avanti(int Index);
    // F9 in the body grid: the current row takes its open quantity.
    void ProponiAperta();
    void Prosegui();
    // The body grid's row of a work row, or of its summary row when the grid shows those.
    int RigaCorpoDi(const RigaCorpo& r) const;
    // The column of a field of grid i (the head's flags by their place), and back.
    int ColonnaCampo(int piIndice, QStringView psCampo) const;
    QString CampoColonna(int piIndice, int piColonna) const;
    QString Cella(int piIndice, int piRiga, QStringView psCampo) const;
    // A rule's decision on a typed value, as the grid's check returns it.
    bool Applica(int piIndice, const EsitoCella& e, QString& psTesto,
                 std::map<int, QString>& pcAltre) const;
    // Caption, width and number format of a user's extra column.
    void ImpostaExtra(int i, int col, const CampoAggiuntivo& c);

    std::unique_ptr<GestRecordset> mgRs;
    std::array<ModelloGriglia*, 3> mgModelli{};
    std::unique_ptr<scPreEvaManu> mgSel;
    std::array<QString, 3> msKeyGriglia;
    std::vector<int> miPosColTesta;
    std::vector<int> miOrdTesta;
    std::vector<int> miOrdCorpo;
    QString msGesTaglie = QStringLiteral("N");
    QString msMascQta;
    bool mbMostraLivelli = true;
    bool mbOccupato = false;
    bool mbInProsegui = false;
    int16_t miLoadOk = 0;
    bool mbChiusa = false;
};

// The manual selection of the program: one selection form at a time. A manual run opens it, or
// starts the open one afresh on the run's engine and key.
class SelezioneConMaschera : public SelezioneManuale {
public:
    void EvasioneManuale() override;
};
