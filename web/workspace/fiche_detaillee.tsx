// The record sheet: every field in pairs of columns, and the record's actions.
import { libelles_champs_sans_doublon } from "../data/champs/presentation_champ";
import { couleur_statut } from "../data/champs/statuts";
import { texte_valeur_champ } from "../data/champs/valeurs_champs";
import type { Module, ValeursFiche } from "../data/modules/types";
import type { OrientationA4 } from "../documents/orientation_document";
import { SelecteurOrientationA4 } from "../documents/selecteur_orientation_a4";
import { element_icone } from "../shell/icone";
import { largeurs_items_fiche } from "./disposition_fiche";

export interface ProprietesFicheDetaillee {
  module: Module;
  fiche: ValeursFiche;
  devise: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  orientation: OrientationA4;
  onOrientation: (orientation: OrientationA4) => void;
  onSupprimer: () => void;
  onModifier: () => void;
  onWhatsapp: () => void;
  onImprimer: () => void;
  onApercu: () => void;
}

function Badge({ valeur }: { valeur: string }) {
  return <span className={`moltra-badge ${couleur_statut(valeur)}`.trim()}>{valeur}</span>;
}

export function FicheDetaillee(p: ProprietesFicheDetaillee) {
  const { module, fiche } = p;
  const libelles = libelles_champs_sans_doublon(module.champs, p.devise);
  const largeurs = largeurs_items_fiche(module, fiche, p.devise);
  const premiere = module.colonnes[0] === undefined ? undefined : fiche[module.colonnes[0]];
  const reference =
    premiere === undefined || premiere === null ? String(fiche.id ?? "").slice(0, 8) : String(premiere);
  const statut = module.champs.find((champ) => champ.type === "statut");
  const valeurStatut = statut ? fiche[statut.cle] : undefined;
  return (
    <div className="moltra-card">
      <div
        className="moltra-fiche-header"
        style={{ display: "flex", flexWrap: "wrap", justifyContent: "space-between", alignItems: "flex-start", gap: 12 }}
      >
        <div style={{ flex: "1 1 auto", minWidth: 0 }}>
          <h3>{`Fiche ${module.objetCentral} — ${reference}`}</h3>
          <div>{`Version ${String(fiche.version_enregistrement ?? "")}`}</div>
        </div>
        {valeurStatut !== undefined && valeurStatut !== null && String(valeurStatut) !== "" ? (
          <Badge valeur={String(valeurStatut)} />
        ) : null}
      </div>
      <dl className="moltra-fiche-grid">
        {module.champs.map((champ, i) => {
          const valeur = fiche[champ.cle];
          const texte = texte_valeur_champ(champ, valeur, p.devise);
          return (
            <div key={champ.cle} className="moltra-fiche-item" data-fiche-col={largeurs[i]}>
              <dt>{libelles[champ.cle]?.label ?? champ.libelle}</dt>
              <dd>
                {champ.type === "statut" && valeur !== undefined && valeur !== null && String(valeur).trim() !== "" ? (
                  <Badge valeur={String(valeur)} />
                ) : (
                  texte
                )}
              </dd>
            </div>
          );
        })}
      </dl>
      <div className="moltra-form-actions moltra-no-print">
        {p.peutSupprimer ? (
          <button type="button" className="moltra-btn destructif" onClick={p.onSupprimer}>
            {element_icone("corbeille", 18)} Supprimer
          </button>
        ) : null}
        {p.peutEcrire ? (
          <button type="button" className="moltra-btn" onClick={p.onModifier}>
            {element_icone("crayon", 18)} Modifier
          </button>
        ) : null}
        <SelecteurOrientationA4 valeur={p.orientation} typeDocument="fiche" onChange={p.onOrientation} compact />
        <button type="button" className="moltra-btn" onClick={p.onWhatsapp}>
          {element_icone("partage", 18)} WhatsApp
        </button>
        <button type="button" className="moltra-btn" onClick={p.onImprimer}>
          {element_icone("imprimer", 18)} Imprimer
        </button>
        <button type="button" className="moltra-btn primaire" onClick={p.onApercu}>
          {element_icone("apercu", 18)} Aperçu & PDF A4
        </button>
      </div>
    </div>
  );
}
