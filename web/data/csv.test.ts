import { describe, expect, it } from "vitest";
import { cellule_csv, decouper_ligne_csv, valeur_cellule_csv } from "./csv";

describe("cellules CSV", () => {
  it.each([
    ["texte simple", "Bébé Grâce", "Bébé Grâce"],
    ["virgules seules", "riz, bananes, papayes", "riz, bananes, papayes"],
    ["point-virgule", "a;b", '"a;b"'],
    ["guillemets doublés", 'dit "oui"', '"dit ""oui"""'],
    ["saut de ligne", "ligne 1\nligne 2", '"ligne 1\nligne 2"'],
    ["retour chariot", "a\rb", '"a\rb"'],
    ["valeur absente", undefined, ""],
    ["null", null, ""],
    ["nombre", 12500, "12500"],
    ["booléen", false, "false"],
    ["formule =", "=1+2", "'=1+2"],
    ["formule + avec appel", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"],
    ["formule -", "-2+3", "'-2+3"],
    ["formule @", "@SOMME(A1:A2)", "'@SOMME(A1:A2)"],
    ["formule avec séparateur", '=HYPERLINK("x";"y")', '"\'=HYPERLINK(""x"";""y"")"'],
    ["nombre négatif", "-1234", "-1234"],
    ["négatif décimal", -12.5, "-12.5"],
    ["décimal à virgule", "-12,5", "-12,5"],
    ["téléphone", "+242 06 512 34 01", "+242 06 512 34 01"],
    ["tiret seul", "-", "'-"],
  ])("%s", (_cas, valeur, attendu) => {
    expect(cellule_csv(valeur)).toBe(attendu);
  });
});

describe("lignes CSV", () => {
  it.each([
    ["cellules simples", "a;b;c", ["a", "b", "c"]],
    ["espaces retirés", "  a ; b  ;c ", ["a", "b", "c"]],
    ["cellule guillemetée avec séparateur et guillemet", 'x;"dit ""oui""; non";y', ["x", 'dit "oui"; non', "y"]],
    ["cellules vides", ";;", ["", "", ""]],
    ["ligne vide", "", [""]],
    ["guillemets au milieu", 'ab"c;d"e;f', ["abc;de", "f"]],
    ["dernière cellule vide", "a;", ["a", ""]],
    ["fin de ligne Windows", "a;b\r", ["a", "b"]],
  ])("%s", (_cas, ligne, attendu) => {
    expect(decouper_ligne_csv(ligne, ";")).toEqual(attendu);
  });

  it("un autre séparateur est respecté", () => {
    expect(decouper_ligne_csv('a,"b,c"', ",")).toEqual(["a", "b,c"]);
  });

  it("une ligne faite de cellules relit les mêmes valeurs", () => {
    const valeurs = ["Bébé Grâce", 'dit "oui"; puis non', "", "a;b;c", "=2+2", "  ", "-1234"];
    const ligne = valeurs.map(cellule_csv).join(";");
    const cellules = decouper_ligne_csv(ligne);
    expect(cellules).toEqual(["Bébé Grâce", 'dit "oui"; puis non', "", "a;b;c", "'=2+2", "", "-1234"]);
    expect(cellules.map(valeur_cellule_csv)).toEqual(["Bébé Grâce", 'dit "oui"; puis non', "", "a;b;c", "=2+2", "", "-1234"]);
  });

  it.each([
    ["=SOMME(A1)"],
    ["'=x"],
    ["''@y"],
    ["'+cmd"],
    ["'texte"],
    ["'-12"],
    ["-12"],
    ["'"],
    ["'=a;b"],
  ])("la valeur %j traverse l'export et la relecture sans changer", (valeur) => {
    const [cellule] = decouper_ligne_csv(cellule_csv(valeur));
    expect(valeur_cellule_csv(cellule)).toBe(valeur);
  });

  it("une valeur qui commence par une apostrophe puis une formule reste neutralisée", () => {
    expect(cellule_csv("'=1+1")).toBe("''=1+1");
  });

  it.each([
    ["'=SOMME(A1)", "=SOMME(A1)"],
    ["'@x", "@x"],
    ["'-12", "'-12"],
    ["'texte", "'texte"],
    ["l'enfant", "l'enfant"],
  ])("la relecture de %j donne %j", (cellule, attendu) => {
    expect(valeur_cellule_csv(cellule)).toBe(attendu);
  });
});
