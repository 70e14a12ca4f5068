// The headless boxes: which button each box takes, the lines they write, script answers.
#include "frame/Riquadri.h"
#include "common/RiquadriFinti.h"
#include "frame/MsgCom.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

// With one argument msgCom shows a single "&Ok" button; with a focus argument of 3 it answers 3,
// the focused button, and each box writes "MSGBOX|caption taken|text".
TEST(RiquadriAutomatici, EveryBoxTakesItsDefaultAndWritesOneLine) {
    RiquadriRegistrati ui;
    EXPECT_EQ(msgCom("Elaborazione terminata"), 1);
    EXPECT_EQ(msgCom("Salvare?", "&Si", "&No"), 1);
    EXPECT_EQ(msgCom("Quale?", "Uno", "Due", "Tre", std::nullopt, 80, false, 600, std::nullopt, 3),
              3);
    // A focus out of range falls back to button 1.
    EXPECT_EQ(msgCom("Fuori", "Uno", "Due", "Tre", std::nullopt, 80, false, 600, std::nullopt, 4),
              1);
    // A focus of 0 is handled the same way as 4 and also falls back to button 1.
    EXPECT_EQ(
        msgCom("Zero", "Uno", "Due", std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 0),
        1);
    // A system box with Si, No and Annulla takes its first button, and its line holds the caption
    // "Sì" as written, with no ampersand.
    EXPECT_EQ(MsgBoxSistema("Continuare?", PulsantiBox::SiNoAnnulla, IconaBox::Domanda), RispSi);
    // An input box answers its default, here "0", and writes "INPUTBOX|answer|prompt".
    EXPECT_EQ(InputBoxSistema("Numero di ini scelto", QStringLiteral("Scelta dell'INI"), "0"), "0");
    // Showing a form opens no box; it only adds a "FORM|name" line.
    SegnalaForm("frmEvasPre");
    // One line for each call, in call order, with nothing between them.
    EXPECT_EQ(ui.righe, QStringList({"MSGBOX|&Ok|Elaborazione terminata", "MSGBOX|&Si|Salvare?",
                                     "MSGBOX|Tre|Quale?", "MSGBOX|Uno|Fuori", "MSGBOX|Uno|Zero",
                                     "MSGBOX|Sì|Continuare?", "INPUTBOX|0|Numero di ini scelto",
                                     "FORM|frmEvasPre"}));
}

// The count is per text: asks one and two take the default button 1, ask three switches to the
// last button "Esci" (2), and it stays there while the same text keeps coming.
TEST(RiquadriAutomatici, TheThirdAskInARowOfTheSameTextTakesTheLastButton) {
    RiquadriRegistrati ui;
    const QString testo = "Record in uso da altri";
    EXPECT_EQ(msgCom(testo, "Riprova", "Esci"), 1);
    EXPECT_EQ(msgCom(testo, "Riprova", "Esci"), 1);
    EXPECT_EQ(msgCom(testo, "Riprova", "Esci"), 2);
    EXPECT_EQ(msgCom(testo, "Riprova", "Esci"), 2);
    // Another text in between starts the count again.
    EXPECT_EQ(msgCom("Altro"), 1);
    // Only "Altro" came between, so this ask counts as the first again and takes the default.
    EXPECT_EQ(msgCom(testo, "Riprova", "Esci"), 1);
    EXPECT_EQ(ui.righe.last(), "MSGBOX|Riprova|Record in uso da altri");
    // Index 2 is the third ask, the first one that switched to the last button.
    EXPECT_EQ(ui.righe[2], "MSGBOX|Esci|Record in uso da altri");

    // System boxes and input boxes follow the same rule: the last button, an empty answer.
    EXPECT_EQ(MsgBoxSistema("Parametri", PulsantiBox::SiNoAnnulla), RispSi);
    // The second identical system box still takes Si; only the third gets the last button,
    // Annulla.
    EXPECT_EQ(MsgBoxSistema("Parametri", PulsantiBox::SiNoAnnulla), RispSi);
    EXPECT_EQ(MsgBoxSistema("Parametri", PulsantiBox::SiNoAnnulla), RispAnnulla);
    EXPECT_EQ(ui.righe.last(), "MSGBOX|Annulla|Parametri");
    EXPECT_EQ(InputBoxSistema("Scelta", std::nullopt, "2"), "2");
    EXPECT_EQ(InputBoxSistema("Scelta", std::nullopt, "2"), "2");
    // The third identical input box gets the empty answer, shown as an empty field in
    // "INPUTBOX||Scelta".
    EXPECT_EQ(InputBoxSistema("Scelta", std::nullopt, "2"), "");
    EXPECT_EQ(ui.righe.last(), "INPUTBOX||Scelta");
}

// CR LF, a lone CR and a lone LF each become the two characters backslash and n, and every
// backslash is doubled, so a box always fills one line.
TEST(RiquadriAutomatici, LineBreaksAndBackslashesAreWrittenOnOneLine) {
    RiquadriRegistrati ui;
    msgCom("Riga uno\r\nRiga due\rRiga tre\nC:\\dati\\azienda.db");
    EXPECT_EQ(ui.righe.last(),
              "MSGBOX|&Ok|Riga uno\\nRiga due\\nRiga tre\\nC:\\\\dati\\\\azienda.db");
    // The default answer is escaped the same way, so "C:\x" is written with its backslash doubled.
    InputBoxSistema("Scegli\r\n 1 -> a.ini", std::nullopt, "C:\\x");
    EXPECT_EQ(ui.righe.last(), "INPUTBOX|C:\\\\x|Scegli\\n 1 -> a.ini");
}

// Each script line is "prefix|answer": a button number for a message box, the text typed for an
// input box, and each line answers at most once.
TEST(RiquadriAutomatici, ScriptAnswersByPrefixOnceEachThenFallsBack) {
    RiquadriRegistrati ui({"Record in uso|2", "Numero di ini scelto\\n(da 0|3", "Salvare|9",
                           "Numero di ini|", "", "riga senza barra"});
    // "Record in uso" is a prefix of the text, so answer 2 picks "Esci".
    EXPECT_EQ(msgCom("Record in uso da Rossi", "Riprova", "Esci"), 2);
    // The line is used up: the next ask falls back to the default.
    EXPECT_EQ(msgCom("Record in uso da Rossi", "Riprova", "Esci"), 1);
    // A prefix is matched against the text as the line writes it.
    EXPECT_EQ(InputBoxSistema("Numero di ini scelto\r\n(da 0 a  2)", std::nullopt, "0"), "3");
    // A button number out of range falls back to the default.
    EXPECT_EQ(msgCom("Salvare?", "&Si", "&No"), 1);
    // An empty answer is an answer.
    EXPECT_EQ(InputBoxSistema("Numero di ini scelto", std::nullopt, "0"), "");
    // The second input box matched both "Numero di ini scelto\n(da 0" and "Numero di ini"; the one
    // listed first, which is also the longer, answered with 3, and "Numero di ini|" was left for
    // the last box. "Salvare" ignored 9 and wrote the default "&Si".
    EXPECT_EQ(ui.righe, QStringList({"MSGBOX|Esci|Record in uso da Rossi",
                                     "MSGBOX|Riprova|Record in uso da Rossi",
                                     "INPUTBOX|3|Numero di ini scelto\\n(da 0 a  2)",
                                     "MSGBOX|&Si|Salvare?", "INPUTBOX||Numero di ini scelto"}));
}

// Script lines are read from a file with both CR LF and LF endings, and a prefix with an accented
// letter still matches.
TEST(RiquadriAutomatici, ScriptFileAndModeSelection) {
    QTemporaryDir dir;
    const QString file = dir.filePath("risposte.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Attenzione|2\r\nDomanda è|3\n");
    f.close();

    QStringList righe;
    // DaFile hands every line it writes to the callback rather than keeping it.
    auto da = RiquadriAutomatici::DaFile(file, [&](const QString& r) { righe << r; });
    ArgomentiMsgCom a;
    a.psLabel = "Domanda è pronta";
    a.pvCom2 = "B";
    a.pvCom3 = "C";
    // Answer 3 picks pvCom3, so the line records "C".
    EXPECT_EQ(da->MsgCom(a), 3);
    // Answer 2 of Ok/Annulla is Annulla, which is returned as RispAnnulla.
    EXPECT_EQ(da->MsgBox("Attenzione: dati", PulsantiBox::OkAnnulla, IconaBox::Critica, "t"),
              RispAnnulla);
    EXPECT_EQ(righe, QStringList({"MSGBOX|C|Domanda è pronta", "MSGBOX|Annulla|Attenzione: dati"}));

    // A script that cannot be read leaves the auto rule.
    auto mancante = RiquadriAutomatici::DaFile(dir.filePath("nessuno.txt"), [](const QString&) {});
    // With the script file absent, a Si/No box takes its first button, Si.
    EXPECT_EQ(mancante->MsgBox("x", PulsantiBox::SiNo, IconaBox::Nessuna, "t"), RispSi);

    // "auto" and "script:" followed by a path both give the automatic boxes.
    EXPECT_NE(dynamic_cast<RiquadriAutomatici*>(CreaRiquadri("auto").get()), nullptr);
    EXPECT_NE(dynamic_cast<RiquadriAutomatici*>(CreaRiquadri("script:" + file).get()), nullptr);
    // An empty mode and "manuale" both give the Qt boxes shown on screen.
    EXPECT_NE(dynamic_cast<RiquadriQt*>(CreaRiquadri("").get()), nullptr);
    EXPECT_NE(dynamic_cast<RiquadriQt*>(CreaRiquadri("manuale").get()), nullptr);
}

// The check only looks for the value "segreta" in the written lines, whatever replaces it.
TEST(RiquadriAutomatici, PasswordsNeverReachTheLines) {
    RiquadriRegistrati ui;
    msgCom("Connessione: ODBC;DSN=azienda;UID=mario;PWD=segreta;");
    MsgBoxSistema("password=segreta host=db", PulsantiBox::Ok, IconaBox::Critica);
    for (const QString& r : ui.righe) {
        EXPECT_FALSE(r.contains("segreta")) << r.toStdString();
    }
}
