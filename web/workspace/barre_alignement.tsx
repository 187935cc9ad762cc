// Toolbar of the alignment mode: target, scope, horizontal, vertical, margins.
import type { AlignementCellule, AlignementH, AlignementV, Densite } from "../documents/preferences_tableau";

export interface CibleAlignement {
  ligneId: string;
  colCle: string;
  estEntete: boolean;
  libelleCol: string;
  indexLigne: number;
}

export type PorteeAlignement = "cellule" | "colonne";

export interface ProprietesBarreAlignement {
  cible: CibleAlignement | null;
  portee: PorteeAlignement;
  /** The target's effective alignment, or left / middle / the global density without a target. */
  actuel: AlignementCellule;
  onPortee: (portee: PorteeAlignement) => void;
  onAppliquer: (changement: Partial<AlignementCellule>) => void;
  onReinitialiser: () => void;
}

export function texte_cible_alignement(cible: CibleAlignement | null): string {
  if (!cible) return "Cliquez sur une cellule du tableau";
  return cible.estEntete ? `En-tête · ${cible.libelleCol}` : `Ligne ${cible.indexLigne} · ${cible.libelleCol}`;
}

const HORIZONTAL: readonly [AlignementH, string][] = [
  ["left", "Gauche"],
  ["center", "Centré"],
  ["right", "Droite"],
];
const VERTICAL: readonly [AlignementV, string][] = [
  ["top", "Haut"],
  ["middle", "Milieu"],
  ["bottom", "Bas"],
];
const MARGES: readonly [Densite, string][] = [
  ["compact", "Compact"],
  ["normal", "Normal"],
  ["confort", "Confort"],
];

function Groupe(props: { libelle: string; children: React.ReactNode }) {
  return (
    <div className="moltra-align-group">
      <span className="moltra-align-lbl">{props.libelle}</span>
      <div className="moltra-align-seg">{props.children}</div>
    </div>
  );
}

function Bouton(props: { actif: boolean; disabled?: boolean; onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      className={`moltra-align-btn${props.actif ? " actif" : ""}`}
      aria-pressed={props.actif}
      disabled={props.disabled}
      onClick={props.onClick}
    >
      {props.children}
    </button>
  );
}

export function BarreAlignement(p: ProprietesBarreAlignement) {
  const sansCible = p.cible === null;
  return (
    <div className="moltra-align-bar moltra-no-print" role="toolbar" aria-label="Alignement et espacement des cellules du tableau">
      <span className="moltra-align-target">{texte_cible_alignement(p.cible)}</span>
      <Groupe libelle="Portée">
        <Bouton actif={p.portee === "cellule"} onClick={() => p.onPortee("cellule")}>
          Cellule
        </Bouton>
        <Bouton actif={p.portee === "colonne"} onClick={() => p.onPortee("colonne")}>
          Colonne
        </Bouton>
      </Groupe>
      <Groupe libelle="Horizontal">
        {HORIZONTAL.map(([h, texte]) => (
          <Bouton key={h} actif={p.actuel.h === h} disabled={sansCible} onClick={() => p.onAppliquer({ h })}>
            {texte}
          </Bouton>
        ))}
      </Groupe>
      <Groupe libelle="Vertical">
        {VERTICAL.map(([v, texte]) => (
          <Bouton key={v} actif={p.actuel.v === v} disabled={sansCible} onClick={() => p.onAppliquer({ v })}>
            {texte}
          </Bouton>
        ))}
      </Groupe>
      <Groupe libelle="Marges">
        {MARGES.map(([pad, texte]) => (
          <Bouton key={pad} actif={p.actuel.pad === pad} onClick={() => p.onAppliquer({ pad })}>
            {texte}
          </Bouton>
        ))}
      </Groupe>
      <button type="button" className="moltra-btn moltra-btn-compact" onClick={p.onReinitialiser}>
        Réinitialiser
      </button>
    </div>
  );
}
