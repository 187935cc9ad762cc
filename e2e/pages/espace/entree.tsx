// Test page: the module workspace alone, on the real local store and stylesheet,
// with a module switcher and the sample loader of the home screen.
import "../../../web/assets/styles.css";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { generer_exemples } from "../../../web/data/exemples";
import { modules_metier } from "../../../web/data/modules";
import { structure_par_defaut } from "../../../web/data/structure";
import { EspaceModule } from "../../../web/workspace/espace_module";

const parametres = new URLSearchParams(location.search);
const role = parametres.get("role") ?? "proprietaire";

function Page() {
  const [moduleId, setModuleId] = useState(parametres.get("module") ?? "module1");
  const [generation, setGeneration] = useState(0);
  const [modifications, setModifications] = useState(0);
  const module = modules_metier.find((m) => m.id === moduleId) ?? modules_metier[0];
  return (
    <main className="moltra-main">
      <nav aria-label="Modules d'essai">
        {modules_metier.map((m) => (
          <button key={m.id} type="button" className="moltra-btn moltra-btn-compact" onClick={() => setModuleId(m.id)}>
            {m.id}
          </button>
        ))}
        <button
          type="button"
          className="moltra-btn moltra-btn-compact"
          onClick={async () => {
            await generer_exemples("essai");
            setGeneration((g) => g + 1);
          }}
        >
          Charger les exemples
        </button>
        <output data-testid="modifications">{modifications}</output>
      </nav>
      <EspaceModule
        key={generation}
        config={module}
        utilisateur="essai"
        role={role === "aucun" ? undefined : role}
        devise="FCFA"
        structure={{ ...structure_par_defaut, nomOrganisme: "Crèche Les Colombes" }}
        modeFormation={false}
        onDonneesModifiees={() => setModifications((n) => n + 1)}
      />
    </main>
  );
}

createRoot(document.getElementById("root")!).render(<Page />);
