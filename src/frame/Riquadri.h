#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Every message box and input box of the program goes through one interface, `Riquadri`.
// The program's own box (`msgCom`, frame/MsgCom.h), the system message box and the input box
// below are its three kinds. Which implementation answers is chosen once from the environment
// variable EVASPRE_UI:
//  - unset or anything else: the boxes are shown to the user (RiquadriQt);
//  - "auto": each box takes its default button and each input box its default answer, except
//    that the third time in a row the same text is asked the last (cancel) button is taken or
//    the input box is cancelled; each answer is written as one line on standard error:
//    "MSGBOX|<caption of the button taken>|<text>", "INPUTBOX|<answer>|<prompt>", and
//    "FORM|<form name>" when a form is shown (CR LF, CR and LF written "\n", "\" written
//    "\\"; captions as the program gives them, "&" included);
//  - "script:FILE": answers from FILE, one a line, "text prefix|button number or answer" (the
//    prefix is matched against the start of the text written as above; each line answers
//    once, the first unused matching line wins), falling back to the "auto" rule.

// The arguments of the program's message box, in its order; see msgCom.
struct ArgomentiMsgCom {
    QString psLabel;
    QString psCom1 = QStringLiteral("&Ok");
    std::optional<QString> pvCom2;
    std::optional<QString> pvCom3;
    std::optional<QString> pvTitolo;
    int16_t piLargForm = 80;
    bool pbSuona = false;
    int16_t piLatiForm = 600;
    std::optional<double> pvFontSize;
    int16_t piComDefault = 1;
    std::optional<int> pvWidthCom;
    bool pbSempreTxt = false;

    // The captions of the buttons shown (button 3 only together with button 2).
    QStringList Pulsanti() const;
    // The button that has the focus when the box opens: piComDefault, or 1 when out of range.
    int PulsanteIniziale() const;
};

// The buttons and icons of the system message box, and its answers.
enum class PulsantiBox { Ok, OkAnnulla, SiNo, SiNoAnnulla };
enum class IconaBox { Nessuna, Critica, Domanda, Esclamazione, Informazione };
enum RispostaBox : int { RispOk = 1, RispAnnulla = 2, RispSi = 6, RispNo = 7 };

// The captions and answer codes of a system box's buttons, in order.
QStringList CaptionBox(PulsantiBox pulsanti);
std::vector<int> RisposteBox(PulsantiBox pulsanti);

class Riquadri {
public:
    virtual ~Riquadri() = default;
    // The program's box; the 1-based number of the button taken.
    virtual int MsgCom(const ArgomentiMsgCom& argomenti) = 0;
    // The system message box; the answer code of the button taken.
    virtual int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
                       const QString& titolo) = 0;
    // The input box; the answer, "" when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& titolo,
                             const QString& predefinito) = 0;
    // A form of the program is being shown.
    virtual void FormMostrata(const QString& nome) = 0;
};

// The headless answers ("auto" and "script:FILE"). Lines go to `scrivi` (standard error when
// none is given).
class RiquadriAutomatici : public Riquadri {
public:
    using Scrittore = std::function<void(const QString& riga)>;

    explicit RiquadriAutomatici(QStringList copione = {}, Scrittore scrivi = {});
    // The answers of a script file; a file that cannot be read gives none.
    static std::unique_ptr<RiquadriAutomatici> DaFile(const QString& file, Scrittore scrivi = {});

    int MsgCom(const ArgomentiMsgCom& argomenti) override;
    int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
               const QString& titolo) override;
    QString InputBox(const QString& prompt, const QString& titolo,
                     const QString& predefinito) override;
    void FormMostrata(const QString& nome) override;

private:
    struct Riga {
        QString prefisso;
        QString risposta;
        bool usata = false;
    };
    // Counts the asks of the same text in a row; true from the third on.
    bool Ripetuto(const QString& testo);
    // The script's answer for a text, if an unused line matches it.
    std::optional<QString> DalCopione(const QString& testoScritto);
    // The 1-based button for a box of n buttons whose default is `predefinito`.
    int Scegli(const QString& testo, int n, int predefinito);

    std::vector<Riga> m_copione;
    Scrittore m_scrivi;
    QString m_ultimoTesto;
    int m_volte = 0;
};

// A text as a headless line writes it: "\" as "\\", CR LF, CR and LF as "\n".
QString TestoRigaUi(const QString& testo);

// The implementation EVASPRE_UI asks for (its value given): "auto", "script:FILE", else the
// interactive one.
std::unique_ptr<Riquadri> CreaRiquadri(const QString& modo);

// The boxes the program uses: chosen from EVASPRE_UI on first use unless set. ImpostaRiquadri
// returns the one it replaces (tests set the interactive one or a recording one).
Riquadri& RiquadriAttivi();
std::unique_ptr<Riquadri> ImpostaRiquadri(std::unique_ptr<Riquadri> riquadri);

// The program's title (gsTitoloPrg).
QString TitoloProgramma();

// The system message box: text, buttons, icon and title (the program's title when none is
// given). Returns the answer code (RispOk, RispAnnulla, RispSi, RispNo). Passwords in the text
// are masked.
int MsgBoxSistema(const QString& testo, PulsantiBox pulsanti = PulsantiBox::Ok,
                  IconaBox icona = IconaBox::Nessuna,
                  const std::optional<QString>& titolo = std::nullopt);

// The input box: prompt, title (the program's title when none is given) and default answer.
// Returns the answer, "" when cancelled.
QString InputBoxSistema(const QString& prompt, const std::optional<QString>& titolo = std::nullopt,
                        const QString& predefinito = QString());

// Tells the boxes that a form is being shown (headless: the "FORM|name" line).
void SegnalaForm(const QString& nome);
