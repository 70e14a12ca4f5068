/*
 * Checks that NormLivello drops leading spaces and writes the trimmed text back into its argument.
 * A blank or empty level returns the placeholder "~ç~" while the argument becomes an empty
 * QString.
 */
#include "company/Livelli.h"

#include <gtest/gtest.h>

namespace {

TEST(NormLivello, TogliGliSpaziInizialiOIlSegnaposto) {
    QString livello = QStringLiteral("   ");
    EXPECT_EQ(NormLivello(livello), QStringLiteral("~ç~"));
    EXPECT_EQ(livello, QString());
    livello = QStringLiteral(" M ");
    EXPECT_EQ(NormLivello(livello), QStringLiteral("M "));
    EXPECT_EQ(livello, QStringLiteral("M "));
    livello = QString();
    EXPECT_EQ(NormLivello(livello), QStringLiteral("~ç~"));
    livello = QStringLiteral("Rosso");
    EXPECT_EQ(NormLivello(livello), QStringLiteral("Rosso"));
}

}  // namespace
