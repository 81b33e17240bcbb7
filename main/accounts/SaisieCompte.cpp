/*
 * Base dialog for entering a new account, working on widgets handed over by installe rather than
 * on a form of its own. installe forces upper case in several boxes and ties text changes to
 * recomputing the initials and the RIB key, and to enabling the save button once the required
 * boxes pass Comptes::SaisieComplete. lie supplies the two account tables, which FormShow uses to
 * propose a number and BitBtn2Click uses to write the record. Calls run in the order installe,
 * lie, prepare, exec.
 */
#include "main/accounts/SaisieCompte.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "main/shell/CatalogueTables.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

SaisieCompte::SaisieCompte(QWidget* parent)
    : QDialog(parent)
{
}

void SaisieCompte::majuscules(QLineEdit* boite)
{
    // Using the box as the connection context ends the connection along with the box. setText
    // re-emits textChanged, but the second pass finds the text already in upper case and stops.
    // The cursor is restored because setText moves it to the end; typing d after DUPON gives
    // DUPOND with the cursor still after the D.
    connect(boite, &QLineEdit::textChanged, boite, [boite](const QString& texte) {
        const QString haut = texte.toUpper();
        if (haut != texte) {
            const int curseur = boite->cursorPosition();
            boite->setText(haut);
            boite->setCursorPosition(curseur);
        }
    });
}

void SaisieCompte::installe(const Boites& boites)
{
    // Every later method reaches the widgets through m_b, so installe must run before any of them.
    m_b = boites;
    // Majuscules avant les autres réactions, qui lisent ainsi le texte déjà converti.
    for (QLineEdit* boite : {m_b.EditNom, m_b.EditInitiales, m_b.EditCodePostal, m_b.EditVille,
                             m_b.EditEtablissement, m_b.EditGuichet, m_b.EditNumeroCompte})
        majuscules(boite);
    // Prenom, Adresse1 and Banque are not upper-cased and keep the case the user typed.
    connect(m_b.EditNom, &QLineEdit::textChanged, this, &SaisieCompte::EditNomChange);
    connect(m_b.EditPrenom, &QLineEdit::textChanged, this, &SaisieCompte::EditPrenomChange);
    connect(m_b.EditEtablissement, &QLineEdit::textChanged, this, &SaisieCompte::EditEtablissementChange);
    connect(m_b.EditGuichet, &QLineEdit::textChanged, this, &SaisieCompte::EditGuichetChange);
    connect(m_b.EditNumeroCompte, &QLineEdit::textChanged, this, &SaisieCompte::EditNumeroCompteChange);
    connect(m_b.EditAdresse1, &QLineEdit::textChanged, this, &SaisieCompte::EditAdresse1Change);
    connect(m_b.EditCodePostal, &QLineEdit::textChanged, this, &SaisieCompte::EditCodePostalChange);
    connect(m_b.EditVille, &QLineEdit::textChanged, this, &SaisieCompte::EditVilleChange);
    connect(m_b.EditBanque, &QLineEdit::textChanged, this, &SaisieCompte::EditBanqueChange);
    connect(m_b.BitBtn2, &QPushButton::clicked, this, &SaisieCompte::BitBtn2Click);
    // These defaults are set after the connections, so they already trigger EditBanqueChange.
    m_b.EditBanque->setText(QStringLiteral("LA POSTE"));
    m_b.EditBanque2->setText(QStringLiteral("MONTPELLIER"));
    m_b.RadioButtonM->setChecked(true);
    m_b.RadioButtonNon->setChecked(true);
    // The save button starts disabled; TesteNouveauCompte is what enables it.
    m_b.BitBtn2->setEnabled(false);
}

void SaisieCompte::lie(Catalogue::CatalogueTables& tables)
{
    m_comptes = &tables.TableComptes;
    m_comptesOcas = &tables.TableComptesOcas;
}

void SaisieCompte::prepare(const QString& legende, const QString& legendeBanque2)
{
    setWindowTitle(legende);
    m_b.LabelBanque2->setText(legendeBanque2);
}

void SaisieCompte::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void SaisieCompte::FormShow()
{
    QString propose = QStringLiteral("1");
    // Une table des comptes illisible laisse la proposition par défaut.
    garde([&] {
        // Proposes the current record's NbComptes plus one, so NbComptes 4 gives 5. A missing or
        // empty table, or a null or non-numeric value, keeps 1.
        if (m_comptes && m_comptes->isOpen() && !m_comptes->isEmpty()) {
            bool ok = false;
            const int nb = m_comptes->value(QStringLiteral("NbComptes")).toInt(&ok);
            if (ok && !m_comptes->isNull(QStringLiteral("NbComptes")))
                propose = QString::number(nb + 1);
        }
    });
    m_b.EditNumero->setText(propose);
    // Disabled again on every show, so a dialog reopened after a cancel needs an edit before it
    // can save.
    m_b.BitBtn2->setEnabled(false);
}

QList<QLineEdit*> SaisieCompte::boitesRequises() const
{
    return {m_b.EditNom,    m_b.EditPrenom,        m_b.EditAdresse1, m_b.EditCodePostal,  m_b.EditVille,
            m_b.EditBanque, m_b.EditEtablissement, m_b.EditGuichet,  m_b.EditNumeroCompte};
}

void SaisieCompte::TesteNouveauCompte()
{
    QStringList textes;
    for (const QLineEdit* boite : boitesRequises())
        textes << boite->text();
    // This only enables the button; disabling is left to installe and FormShow.
    if (Comptes::SaisieComplete(textes))
        m_b.BitBtn2->setEnabled(true);
}

void SaisieCompte::EditNomChange()
{
    // Both the name and the first name feed the initials, which is why EditPrenomChange reuses
    // this handler.
    m_b.EditInitiales->setText(Comptes::Initiales(m_b.EditNom->text(), m_b.EditPrenom->text()));
    TesteNouveauCompte();
}

void SaisieCompte::EditPrenomChange()
{
    EditNomChange();
}

void SaisieCompte::EditEtablissementChange()
{
    // The key depends on all three bank parts, so each of their boxes routes here.
    m_b.EditCle->setText(Comptes::CleRib(m_b.EditEtablissement->text(), m_b.EditGuichet->text(),
                                         m_b.EditNumeroCompte->text()));
    TesteNouveauCompte();
}

void SaisieCompte::EditGuichetChange()
{
    EditEtablissementChange();
}

void SaisieCompte::EditNumeroCompteChange()
{
    EditEtablissementChange();
}

Comptes::CompteSaisi SaisieCompte::valeurs() const
{
    Comptes::CompteSaisi c;
    c.numero = m_b.EditNumero->text();
    c.nom = m_b.EditNom->text();
    c.prenom = m_b.EditPrenom->text();
    // M. is the fallback when neither Mme nor Mlle is checked.
    c.civilite = m_b.RadioButtonMme->isChecked()    ? QStringLiteral("MME")
                 : m_b.RadioButtonMlle->isChecked() ? QStringLiteral("MLLE")
                                                    : QStringLiteral("M.");
    c.initiales = m_b.EditInitiales->text();
    c.adresse1 = m_b.EditAdresse1->text();
    c.adresse2 = m_b.EditAdresse2->text();
    c.codePostal = m_b.EditCodePostal->text();
    c.ville = m_b.EditVille->text();
    c.banque = m_b.EditBanque->text();
    c.banque2 = m_b.EditBanque2->text();
    c.etablissement = m_b.EditEtablissement->text();
    c.guichet = m_b.EditGuichet->text();
    c.numeroCompte = m_b.EditNumeroCompte->text();
    c.cle = m_b.EditCle->text();
    return c;
}

bool SaisieCompte::ecrit(Table* table, bool renumeroter)
{
    // A null or closed table, or a write refused by EcritCompte, leads to the same message and
    // returns false.
    if (table && table->isOpen() && Comptes::EcritCompte(*table, valeurs(), ajout(), renumeroter))
        return true;
    dialogues().information(QStringLiteral("Attention !"),
                            QStringLiteral("Les donnés ne sont pas remplies correctement."));
    return false;
}

bool SaisieCompte::ValiderCompte()
{
    return ecrit(m_comptes, renumeroteComptesGeres());
}

bool SaisieCompte::ValiderCompte2()
{
    return ecrit(m_comptesOcas, false);
}

void SaisieCompte::BitBtn2Click()
{
    if (!confirmeEcriture())
        return;
    // Oui sends the account to the occasional table without renumbering; otherwise it goes to the
    // managed table, renumbered as renumeroteComptesGeres decides.
    if (m_b.RadioButtonOui->isChecked())
        ValiderCompte2();
    else
        ValiderCompte();
    ViderEntree();
    accept();
}

void SaisieCompte::ViderEntree()
{
    m_b.RadioButtonM->setChecked(true);
    m_b.RadioButtonNon->setChecked(true);
    for (QLineEdit* boite :
         {m_b.EditNom, m_b.EditPrenom, m_b.EditInitiales, m_b.EditAdresse1, m_b.EditAdresse2,
          m_b.EditCodePostal, m_b.EditVille, m_b.EditNumero, m_b.EditBanque2, m_b.EditEtablissement,
          m_b.EditGuichet, m_b.EditNumeroCompte, m_b.EditCle})
        boite->clear();
    // The bank box returns to LA POSTE only under the RIP caption. EditBanque2 stays empty rather
    // than going back to the value installe gave it.
    if (windowTitle() == legendeRip())
        m_b.EditBanque->setText(QStringLiteral("LA POSTE"));
    else
        m_b.EditBanque->clear();
}
