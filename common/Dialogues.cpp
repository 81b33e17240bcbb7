/*
 * Windows reach the dialogs through dialogues(), which returns whatever setDialogues() last
 * installed, or else a fallback that writes each call to Qt's warning log and answers No or an
 * empty path. setDialogues() only swaps a raw pointer: it neither copies nor deletes the object,
 * so the caller must keep it alive while it is installed. filtreQt() turns the program's
 * pipe-separated filters into the form QFileDialog takes.
 */
#include "Dialogues.h"

#include <QStringList>
#include <QtDebug>

namespace {

// Fallback used while nothing is installed; the file choosers log only the title because they have
// no text to show.
class DialoguesAbsents final : public Dialogues
{
public:
    void information(const QString& titre, const QString& texte) override { signale(titre, texte); }
    void messageSimple(const QString& texte) override { signale(QString(), texte); }
    void erreur(const QString& texte) override { signale(QString(), texte); }
    bool question(const QString& titre, const QString& texte) override
    {
        signale(titre, texte);
        return false;
    }
    QString fichierAOuvrir(const QString& titre, const QString&, const QString&) override
    {
        signale(titre, QString());
        return {};
    }
    QString fichierAEnregistrer(const QString& titre, const QString&, const QString&, const QString&,
                                const QString&) override
    {
        signale(titre, QString());
        return {};
    }
    QString dossierAChoisir(const QString& titre, const QString&) override
    {
        signale(titre, QString());
        return {};
    }

private:
    static void signale(const QString& titre, const QString& texte)
    {
        qWarning() << "Dialogue sans dialogues installés :" << titre << texte;
    }
};

DialoguesAbsents g_absents;
Dialogues* g_dialogues = nullptr;

} // namespace

Dialogues& dialogues()
{
    // The pointer is read again on every call, so a reference obtained before setDialogues() still
    // points at the old object.
    return g_dialogues ? *g_dialogues : g_absents;
}

Dialogues* setDialogues(Dialogues* d)
{
    Dialogues* precedent = g_dialogues;
    g_dialogues = d;
    return precedent;
}

QString filtreQt(const QString& filtre)
{
    const QStringList parties = filtre.split(QLatin1Char('|'));
    if (parties.size() < 2)
        return filtre;
    QStringList filtres;
    // Parts are read in pairs and an unpaired last part is dropped: "A|*.a|B" gives "A (*.a)", and
    // "Fichiers RTF|*.rtf|Tous|*.*" gives "Fichiers RTF (*.rtf);;Tous (*)".
    for (qsizetype i = 0; i + 1 < parties.size(); i += 2) {
        QStringList motifs;
        for (const QString& motif : parties.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString m = motif.trimmed();
            // Sous Windows "*.*" désigne tous les fichiers, même sans point.
            motifs << (m == QLatin1String("*.*") ? QStringLiteral("*") : m);
        }
        filtres << parties.at(i).trimmed() + QStringLiteral(" (") + motifs.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filtres.join(QStringLiteral(";;"));
}
