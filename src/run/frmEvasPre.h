#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class AvvioEvasione;
struct ContestoAzienda;
class Dravek;
struct ValoriAvvio;

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The parameter form of the conversion, the program's only main window: the selection and the
// mode of a run in the "txt" fields (indices step by ten), the option buttons and boxes, the
// code lookups (F2 to F5 or "...") and the check of each field when it loses the focus
// (frmEvasPreCampi.cpp). "&Ok" hands over to AvviaEvasione, which checks the selection (a
// visible field left in the error colour among the checks) and starts the run through the
// form's AvvioEvasione (the engine lives there, from the first start to the form's end).
// However "&Ok" is pressed, the field being typed in is left, and checked, before it: the
// mouse takes the focus, and so does its access key (eventFilter).
//
// What the frame uses, by name: the launch texts and oiAbilRW (properties), oiLoadOk, Form_Load,
// PassaA, txt_KeyUp, ComAnnulla and the close (FineForm once the load went well).
class frmEvasPre : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
    Q_PROPERTY(int oiAbilRW MEMBER oiAbilRW)

public:
    QString osKeySec;
    QString osKeyLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osParam;
    int oiAbilRW = 1;

    // The controls, by their names; the arrays through the accessors below.
    QGroupBox* Frame1;
    QRadioButton* OptTipoEva[2];
    QCheckBox* CheCorrispettivo;
    QGroupBox* FraCreazAcq;
    QRadioButton* OptCreaAcq[4];
    QCheckBox* CheSuDispon;
    QPushButton* comOk;
    QPushButton* ComAnnulla;

    // The form works on the company of the context (start-up's), which must outlive it; so do
    // the engines it starts.
    explicit frmEvasPre(const ContestoAzienda& az, QWidget* parent = nullptr);
    ~frmEvasPre() override;

    // Elements of the control arrays; null for an index the form does not have.
    QLineEdit* txt(int Index) const;
    QLabel* Lab(int Index) const;
    QLabel* Label1(int Index) const;
    QPushButton* ComHlp(int Index) const;

    // -1 from the start of the load and after a failed one, 1 after a good load, 0 before.
    int16_t oiLoadOk() const { return miLoadOk; }

    // State of the two document types, kept by the field checks for "&Ok".
    const QString& MagCausaleRientro() const { return msMagCausaleRientro; }
    const QString& RegMargPre() const { return msRegMargPre; }
    const QString& RegMargEva() const { return msRegMargEva; }
    bool Fattura() const { return mbFattura; }
    int16_t SplitPay() const { return miSplitPay; }
    // Kind of the conversion document type as decoded ("F", "B", "O" or empty).
    const QString& TipoEva() const { return msTipoEva; }
    // Index of the purchase option selected.
    int16_t CreaAcq() const;
    // The start of the form's runs, with its engine.
    AvvioEvasione& Avvio() { return *mgAvvio; }
    // What "&Ok" hands to the start: the fields, the options and the checks' state.
    ValoriAvvio ValoriForm() const;

    Q_INVOKABLE void Form_Load();
    // Hands the form's caption, name and secondary key to the host; errors reach the caller.
    Q_INVOKABLE void PassaA();

public slots:
    // The lookups: F2 to F5 without Shift on a field that has one.
    void txt_KeyUp(int Index, int KeyCode, int Shift);
    void txt_GotFocus(int Index);
    // The check of the field that loses the focus (frmEvasPreCampi.cpp).
    void txt_LostFocus(int Index);
    void ComHlp_Click(int Index);
    void CheCorrispettivo_Click();
    void comOk_Click();
    void ComAnnulla_Click();

protected:
    // Once no field is in error: the checks of the selection, then the run (AvvioEvasione); a
    // failure is shown and the form stays as it is.
    virtual void AvviaEvasione();
    void closeEvent(QCloseEvent* evento) override;
    // "&Ok" pressed by its access key takes the focus before its click.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void OrdineTab();
    // The field in the error colour that blocks "&Ok", null when none: hidden fields never do.
    QLineEdit* CampoInErrore() const;
    // The rates of an automatic run, asked in the rate form; false when the user cancelled.
    bool ChiediCambi(const std::shared_ptr<Dravek>& pgCambi, const QString& psKeySec);

    // Field checks (frmEvasPreCampi.cpp).
    void ControllaTipoPrev();
    void ControllaTipoEva();
    void ImpostaPrefisso(bool pbDdt, const QString& psPrefTipo);
    void NascondiPrefisso();
    void LeggiSplitPay(const QString& psCausale);
    void ControllaRegimeMargine();
    void ControllaPrefisso();
    void ControllaIntervallo(int piDa, bool pbConto);
    void ControllaData(int Index, int16_t piTipo);

    const ContestoAzienda& m_az;
    int16_t miLoadOk = 0;
    QString msMagCausaleRientro;
    QString msRegMargPre = QStringLiteral("N");
    QString msRegMargEva = QStringLiteral("N");
    bool mbFattura = false;
    int16_t miSplitPay = 0;
    QString msTipoEva;
    std::unique_ptr<AvvioEvasione> mgAvvio;
};
