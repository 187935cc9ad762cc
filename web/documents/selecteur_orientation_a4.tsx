// Portrait / landscape choice shown above document actions.
import type { OrientationA4, TypeDocument } from "./orientation_document";
import { orientation_par_defaut } from "./orientation_document";

export interface ProprietesSelecteurOrientation {
  valeur: OrientationA4;
  typeDocument: TypeDocument;
  onChange: (orientation: OrientationA4) => void;
  compact?: boolean;
}

export function SelecteurOrientationA4({ valeur, typeDocument, onChange, compact = false }: ProprietesSelecteurOrientation) {
  const recommande = orientation_par_defaut(typeDocument) === "landscape" ? "Paysage" : "Portrait";
  return (
    <div role="radiogroup" aria-label="Orientation du document A4 (impression et PDF)" className="moltra-doc-v-ori">
      <span>Orientation :</span>
      {(["portrait", "landscape"] as const).map((o) => (
        <button
          key={o}
          type="button"
          role="radio"
          aria-checked={valeur === o}
          className={`moltra-btn moltra-btn-compact${valeur === o ? " primaire" : ""}`}
          onClick={() => onChange(o)}
        >
          {o === "portrait" ? "Portrait" : "Paysage"}
        </button>
      ))}
      {compact ? null : <span>(Recommandé : {recommande})</span>}
    </div>
  );
}

export function selecteur_orientation_a4(props: ProprietesSelecteurOrientation) {
  return <SelecteurOrientationA4 {...props} />;
}
