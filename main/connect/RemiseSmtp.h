// Ce que le module d'envoi offre au programme : la remise d'un message par libcurl.
#pragma once

#include "main/connect/EnvoiSmtp.h"

// Remet `message` de l'adresse d'enveloppe `de` ("<adresse>") à `a`. Rend l'issue ; `detail`
// reçoit la raison d'un échec que l'issue ne dit pas.
extern "C" Courriels::IssueEnvoi kalvo_remet_smtp(const Courriels::ServeurSmtp& serveur, const QByteArray& de,
                                                  const QByteArray& a, const QByteArray& message,
                                                  QString& detail);
