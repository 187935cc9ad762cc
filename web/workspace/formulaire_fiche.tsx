// The record form: heading, adaptive field grid, actions.
import type { Module, ValeursFiche } from "../data/modules/types";
import { element_icone } from "../shell/icone";
import { GrilleChamps } from "./grille_champs";
import { champ_affiche, valeurs_calculees } from "./valeurs_formulaire";

export interface ProprietesFormulaireFiche {
  module: Module;
  devise: string;
  valeurs: ValeursFiche;
  erreurs: Readonly<Record<string, string>>;
  estNouveau: boolean;
  modeFormation: boolean;
  peutEcrire: boolean;
  listesReference: Readonly<Record<string, readonly ValeursFiche[]>>;
  onEntrainer?: () => void;
  onChange: (cle: string, valeur: unknown) => void;
  onCreationRapide: (cle: string, cible: Module) => void;
  onSoumettre: () => void;
  onAnnuler: () => void;
}

export function FormulaireFiche(p: ProprietesFormulaireFiche) {
  const calculees = valeurs_calculees(p.module, p.valeurs);
  const affiches = p.module.champs.filter((champ) => champ_affiche(champ, calculees));
  return (
    <div className="moltra-card">
      <form
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          p.onSoumettre();
        }}
      >
        <div className="moltra-mod-hdr">
          <h3>{`${p.estNouveau ? "Enregistrer" : "Modifier"} — ${p.module.objetCentral}`}</h3>
          {p.estNouveau && !p.modeFormation && p.onEntrainer ? (
            <button type="button" className="moltra-btn" onClick={p.onEntrainer}>
              {element_icone("formation", 18)} S'entraîner sur ce formulaire
            </button>
          ) : null}
        </div>
        <GrilleChamps
          module={p.module}
          champs={affiches}
          valeurs={calculees}
          devise={p.devise}
          erreurs={p.erreurs}
          principal
          prefixeId="f-"
          prefixeDate=""
          placementParDefaut={{ profil: "modere", pourcentage: 25, ligneIndex: 0 }}
          listesReference={p.listesReference}
          onCreationRapide={p.peutEcrire ? p.onCreationRapide : undefined}
          onChange={p.onChange}
        />
        <div className="moltra-form-actions">
          <button type="button" className="moltra-btn" onClick={p.onAnnuler}>
            {element_icone("annuler", 18)} Annuler
          </button>
          <button type="submit" className="moltra-btn primaire">
            {element_icone("check", 18)} {p.estNouveau ? "Enregistrer" : "Mettre à jour"}
          </button>
        </div>
      </form>
    </div>
  );
}
