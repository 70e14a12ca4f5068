#pragma once

#include <QString>
#include <QStringList>

class GestRecordset;
struct ContestoAzienda;

// Posts one movement row into the article tables (psModo "A") or takes it out again ("D"),
// inside the transaction its loop opened. The header joined with its reason is open in pgRecs
// under psMovTes, the row joined with its article under psMovDett (the staging tables when
// posting, the movement tables when un-posting); psTipoRiga "D" a detail row, any other a
// level row.
//
// A row of an article without stock management, of a reason that moves no stock ("O", "D"),
// or the detail row of an article with levels (it moves through its level rows) changes
// nothing. Otherwise the row's quantity and values go into the posting state, the article's
// cost row of the year is opened, the warehouse the goods leave gets an unload and the one
// they enter a load (a transfer: both), then the costs and, with the supplier-data switch on,
// the supplier data follow. pdBaseRipart -1 asks for no expense share: it becomes 0 and
// psModoRipart empty. Price lists that could not be set add their message to pcAvvisi.
//
// No error handling of its own: a failure reaches the loop, which rolls the row back. The
// recordsets it opened are closed in any case.
void AggiornaRigaMov(const ContestoAzienda& az, const QString& psModo, GestRecordset& pgRecs,
                     const QString& psMovTes, const QString& psMovDett, const QString& psTipoRiga,
                     double& pdBaseRipart, QString& psModoRipart, QStringList* pcAvvisi = nullptr);
