import "../assets/styles.css";
import { createRoot } from "react-dom/client";

function Application() {
  return <p data-testid="chargement">Chargement de MOLTRA Crèche Solidaire Pro...</p>;
}

const racine = document.getElementById("root");
if (racine) createRoot(racine).render(<Application />);
