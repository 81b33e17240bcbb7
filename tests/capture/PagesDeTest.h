// Pages locales des tests du navigateur : page de fiche à deux cadres avec l'en-tête de titre,
// pages du site A et du site B, page à fenêtre pop-up.
#pragma once

#include "support/ServeurHttpTest.h"

inline void sertPagesDeTest(ServeurHttpTest& serveur)
{
    const QByteArray html = "text/html; charset=utf-8";
    serveur.sert(QStringLiteral("/fiches/fiche.html"),
                 "<html><head><title>Fiche</title></head><frameset cols=\"30%,70%\">"
                 "<frame src=\"liste.html\"><frame src=\"detail.html\"></frameset></html>",
                 html);
    serveur.sert(QStringLiteral("/fiches/liste.html"), "<html><body><p>Cadre de la liste</p></body></html>",
                 html);
    // Le cadre de la fiche sélectionne son texte à son chargement, comme la page d'une fiche.
    serveur.sert(QStringLiteral("/fiches/detail.html"),
                 "<html><body onload=\"var r=document.createRange();"
                 "r.selectNodeContents(document.getElementById('texte'));getSelection().addRange(r);\">\n"
                 "<table>\n<tr><td>\n"
                 "<IMG src=\"heading.php?texttitre=smurf=Savon doux\" alt=\"titre\">\n"
                 "</td></tr>\n</table>\n<div id=\"texte\"><p id=\"offre\">Offre de remboursement</p>\n"
                 "<p>Savon doux 250 ml</p>\n<p>Jusqu'au 31/12</p></div>\n</body></html>",
                 html);
    serveur.sert(QStringLiteral("/fiches/sanstitre.html"),
                 "<html><frameset cols=\"50%,50%\"><frame src=\"liste.html\"><frame src=\"vide.html\">"
                 "</frameset></html>",
                 html);
    serveur.sert(QStringLiteral("/fiches/vide.html"), "<html><body><p>Rien</p></body></html>", html);
    serveur.sert(QStringLiteral("/sitea/offre.html"), "<html><body><p>Offre du site A</p></body></html>",
                 html);
    serveur.sert(QStringLiteral("/siteb/offre.html"), "<html><body><p>Offre du site B</p></body></html>",
                 html);
    serveur.sert(QStringLiteral("/popup.html"),
                 "<html><body><p>Page avec pop-up</p><script>function ouvre(){window.open('/cible.html');}"
                 "</script></body></html>",
                 html);
    serveur.sert(QStringLiteral("/cible.html"), "<html><body>Cible</body></html>", html);
    // Page de liste : chaque clic reçu y est noté, avec sa position dans la page.
    serveur.sert(QStringLiteral("/odr/liste.html"),
                 "<html><body style=\"margin:0;height:3000px\"><p>Offres en cours</p><script>var clics=[];"
                 "document.addEventListener('click',function(e){clics.push(e.clientX+','+e.clientY);});"
                 "</script></body></html>",
                 html);
    serveur.sertSansFin(QStringLiteral("/sansfin.html"));
}
