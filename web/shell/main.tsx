import "../assets/styles.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { CoquilleApplication } from "./coquille_application";

const racine = document.getElementById("root");
if (racine) {
  createRoot(racine).render(
    <StrictMode>
      <CoquilleApplication />
    </StrictMode>,
  );
}
