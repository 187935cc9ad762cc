import { describe, expect, it } from "vitest";
import { libelle_choix_pays, pays_par_code, pays_supportes } from "./pays";
import { reglages_pays, structure_avec_defauts, structure_par_defaut } from "./structure";

describe("pays et réglages de l'organisme", () => {
  it("liste les 13 pays dans l'ordre, le Congo par défaut", () => {
    expect(pays_supportes.map((p) => p.code)).toEqual([
      "CM", "CF", "CG", "GA", "TD", "BJ", "BF", "CI", "ML", "NE", "SN", "TG", "CD",
    ]);
    for (const code of ["", "FR", undefined, null]) expect(pays_par_code(code).nom).toBe("République du Congo");
    expect(pays_par_code("SN").indicatif).toBe("+221");
    expect(libelle_choix_pays(pays_par_code("CD"))).toBe("République démocratique du Congo (+243 — CDF)");
  });

  it("choisir la RDC règle la devise CDF et les mentions", () => {
    expect(reglages_pays("CD")).toEqual({
      paysCode: "CD",
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
    });
    expect(reglages_pays("BJ").mentionsDroite).toBe("Bénin\nDevise : FCFA (XOF)");
  });

  it("les réglages par défaut reprennent ceux du Congo", () => {
    const { paysCode, devise, mentionsDroite } = structure_par_defaut;
    expect({ paysCode, devise, mentionsDroite }).toEqual(reglages_pays("CG"));
    expect(structure_par_defaut.nomOrganisme).toBe("Mon Entreprise");
    expect(structure_par_defaut.villeSignature).toBe("Brazzaville");
    expect(structure_par_defaut.signataireFonction).toBe("Le Responsable");
    expect([structure_par_defaut.afficherLogo, structure_par_defaut.apposerSignature, structure_par_defaut.apposerCachet]).toEqual([false, false, false]);
  });

  it("les réglages lus recouvrent les valeurs par défaut clé par clé", () => {
    const lue = structure_avec_defauts({ nomOrganisme: "Crèche Les Colombes", devise: "CDF" });
    expect(lue.nomOrganisme).toBe("Crèche Les Colombes");
    expect(lue.devise).toBe("CDF");
    expect(lue.villeSignature).toBe("Brazzaville");
    expect(structure_avec_defauts(null)).toEqual(structure_par_defaut);
    expect(structure_avec_defauts(["x"])).toEqual(structure_par_defaut);
    lue.niveaux.push("ligne");
    expect(structure_par_defaut.niveaux).toEqual([]);
  });
});
