<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>Aiuto</name>
    <message>
        <source>Che cosa calcola condotto</source>
        <translation>What condotto computes</translation>
    </message>
    <message>
        <source>Un plenum di volume dato, pieno d&apos;aria o di gas di scarico a una pressione scelta, si scarica attraverso una valvola in un condotto diritto di diametro costante, aperto all&apos;atmosfera all&apos;altra estremità. condotto calcola il moto non stazionario del gas nel condotto per 2500 passi di 1/36000 s e risponde a domande come queste: che pressione leggono i due sensori e quando arriva il fronte d&apos;onda; come l&apos;onda si riflette all&apos;estremità aperta e torna alla valvola; come cambiano le onde con la lunghezza e il diametro del condotto, il volume e la pressione del plenum, il gas.</source>
        <translation>A plenum of given volume, filled with air or exhaust gas at a chosen pressure, discharges through a valve into a straight duct of constant diameter, open to the atmosphere at its other end. condotto computes the unsteady flow of the gas in the duct over 2500 steps of 1/36000 s and answers questions such as these: what pressure the two sensors read and when the wave front arrives; how the wave is reflected at the open end and comes back to the valve; how the waves change with the duct&apos;s length and diameter, the plenum&apos;s volume and pressure, the gas.</translation>
    </message>
    <message>
        <source>Comandi e viste</source>
        <translation>Commands and views</translation>
    </message>
    <message>
        <source>calcola:</source>
        <translation>compute:</translation>
    </message>
    <message>
        <source>riproduzione:</source>
        <translation>replay:</translation>
    </message>
    <message>
        <source>la barra degli strumenti avvia e ferma la riproduzione, va al primo o all&apos;ultimo passo o di un passo avanti o indietro; il cursore scorre i passi; si scelgono la velocità e la grandezza mostrata lungo il condotto.</source>
        <translation>the tool bar starts and stops the replay, goes to the first or the last step or one step forward or back; the slider runs through the steps; the speed and the quantity shown along the duct are chosen there.</translation>
    </message>
    <message>
        <source>sensori e sonde:</source>
        <translation>sensors and probes:</translation>
    </message>
    <message>
        <source>ogni sensore legge l&apos;estremità sinistra della mesh in cui cade la sua posizione: la legenda e i segni dicono dove, per esempio S1 (60.24 mm). Un clic sul grafico del condotto o sulla mappa pone una sonda in quel punto; nel riquadro «sonde» se ne scrive la posizione in mm. La pressione di ogni sonda appare nel grafico nel tempo; un clic destro sulla sonda, nel grafico del condotto o nell&apos;elenco, la rimuove.</source>
        <translation>each sensor reads the left end of the mesh its position falls in: the legend and the markers say where, for instance S1 (60.24 mm). A click on the duct chart or on the map places a probe there; in the panel “probes” its position is typed in mm. The pressure of every probe appears in the time chart; a right-click on the probe, on the duct chart or in the list, removes it.</translation>
    </message>
    <message>
        <source>mappa posizione-tempo:</source>
        <translation>position-time map:</translation>
    </message>
    <message>
        <source>la grandezza scelta su posizione e tempo: i fronti e le loro riflessioni sono i bordi inclinati dei campi di colore. Un clic sposta il cursore a quell&apos;istante e pone una sonda.</source>
        <translation>the chosen quantity over position and time: the fronts and their reflections are the slanted edges of the colour fields. A click moves the cursor to that instant and places a probe.</translation>
    </message>
    <message>
        <source>confronto:</source>
        <translation>comparison:</translation>
    </message>
    <message>
        <source>il calcolo precedente resta in grigio; «sovrapponi risultato...» e «sovrapponi misure...» aggiungono un altro risultato o tracce misurate (CSV); il riquadro «confronto» dà la differenza RMS e massima fra due tracce.</source>
        <translation>the previous run stays in grey; “overlay result...” and “overlay measurements...” add another result or measured traces (CSV); the panel “comparison” gives the RMS and the largest difference between two traces.</translation>
    </message>
    <message>
        <source>esporta:</source>
        <translation>export:</translation>
    </message>
    <message>
        <source>i grafici e la mappa come immagine PNG, disegno SVG, documento PDF o negli appunti; le tracce nel tempo, il profilo al cursore e il campo posizione-tempo come tabelle CSV.</source>
        <translation>the charts and the map as a PNG picture, an SVG drawing, a PDF document or to the clipboard; the time traces, the profile at the cursor and the position-time field as CSV tables.</translation>
    </message>
    <message>
        <source>avvisi e verifiche:</source>
        <translation>warnings and checks:</translation>
    </message>
    <message>
        <source>Mouse e tasti</source>
        <translation>Mouse and keys</translation>
    </message>
    <message>
        <source>sui grafici e sulla mappa:</source>
        <translation>on the charts and the map:</translation>
    </message>
    <message>
        <source>la rotella ingrandisce attorno al puntatore; trascinando con il tasto sinistro si ingrandisce il rettangolo, con il destro o il centrale si sposta la vista; un doppio clic torna alla vista intera.</source>
        <translation>the wheel zooms about the pointer; dragging with the left button zooms to the rectangle, with the right or middle button pans the view; a double-click returns to the whole view.</translation>
    </message>
    <message>
        <source>tasti, fuori dai campi di ingresso:</source>
        <translation>keys, outside the input fields:</translation>
    </message>
    <message>
        <source>spazio avvia o ferma la riproduzione; freccia a sinistra e a destra un passo indietro e avanti; Home e Fine il primo e l&apos;ultimo passo.</source>
        <translation>space starts or stops the replay; left and right arrow one step back and forward; Home and End the first and the last step.</translation>
    </message>
    <message>
        <source>Simulazione della propagazione di onde di pressione lungo un condotto collegato a un plenum attraverso una valvola.</source>
        <translation>Simulation of pressure waves travelling along a duct connected to a plenum through a valve.</translation>
    </message>
    <message>
        <source>Licenza di condotto: i sorgenti non ne indicano ancora una; per ridistribuirlo chiedere agli autori.</source>
        <translation>Licence of condotto: the sources do not state one yet; ask the authors before redistributing it.</translation>
    </message>
    <message>
        <source>La finestra usa queste librerie:</source>
        <translation>The window uses these libraries:</translation>
    </message>
    <message>
        <source>Qt %1 (Core, Gui, Widgets, OpenGL, Svg): GNU LGPL versione 3</source>
        <translation>Qt %1 (Core, Gui, Widgets, OpenGL, Svg): GNU LGPL version 3</translation>
    </message>
    <message>
        <source>Qt Charts %1: GNU GPL versione 3</source>
        <translation>Qt Charts %1: GNU GPL version 3</translation>
    </message>
    <message>
        <source>JSON for Modern C++ (nlohmann-json), per gli insiemi di ingressi: licenza MIT</source>
        <translation>JSON for Modern C++ (nlohmann-json), for the input sets: MIT licence</translation>
    </message>
    <message>
        <source>guida</source>
        <translation>guide</translation>
    </message>
    <message>
        <source>informazioni</source>
        <translation>about</translation>
    </message>
    <message>
        <source>guida di condotto</source>
        <translation>condotto guide</translation>
    </message>
    <message>
        <source>informazioni su condotto</source>
        <translation>about condotto</translation>
    </message>
    <message>
        <source>controlla i sei ingressi e il gas e calcola; il risultato va nel file dei risultati (condotto.cnd, o quello scelto nel menu «file») con i suoi ingressi accanto (.json), poi la finestra lo riproduce. «interrompi calcolo» ferma il calcolo (i passi fatti restano) o la riproduzione. «apri risultato...» mostra un risultato salvato e, se ne trova l&apos;insieme di ingressi, ne rimette gli ingressi nei campi.</source>
        <translation>checks the six inputs and the gas and computes; the result goes into the result file (condotto.cnd, or the one chosen in the menu “file”) with its inputs beside it (.json), then the window replays it. “stop computation” stops the computation (the steps done are kept) or the replay. “open result...” shows a saved result and, when it finds its input set, puts its inputs back in the fields.</translation>
    </message>
    <message>
        <source>«avvisi» elenca gli avvisi del calcolo per tipo e mesh, con il primo e l&apos;ultimo passo; un clic porta il cursore al primo. «verifiche» controlla i bilanci di massa e di energia, la portata critica alla valvola e la velocità del fronte.</source>
        <translation>“warnings” lists the computation&apos;s warnings by kind and mesh, with the first and the last step; a click takes the cursor to the first. “checks” checks the mass and energy balances, the choked flow at the valve and the speed of the front.</translation>
    </message>
    <message>
        <source>spettro:</source>
        <translation>spectrum:</translation>
    </message>
    <message>
        <source>lo spettro d&apos;ampiezza della traccia di un sensore o di una sonda su tutto il calcolo, con le risonanze del condotto segnate (valvola chiusa ed estremo aperto, o aperto ai due estremi) e i picchi letti sotto; si esporta come tabella CSV o immagine.</source>
        <translation>the amplitude spectrum of a sensor&apos;s or a probe&apos;s trace over the whole run, with the duct&apos;s resonances marked (valve shut and far end open, or open at both ends) and the peaks read out beneath; it is exported as a CSV table or a picture.</translation>
    </message>
    <message>
        <source>esplora variazione:</source>
        <translation>explore a sweep:</translation>
    </message>
    <message>
        <source>apre il riepilogo di condotto-sweep (--riepilogo) e mostra ogni caso come un punto, una colonna contro un&apos;altra, colorato da una terza; passando su un punto se ne leggono gli ingressi, un clic apre il suo risultato salvato (--salva) o ne calcola il caso.</source>
        <translation>opens the table of condotto-sweep (--riepilogo) and shows every case as a point, one column against another, coloured by a third; hovering a point reads out its inputs, a click opens its saved result (--salva) or computes its case.</translation>
    </message>
    <message>
        <source>ottimizza:</source>
        <translation>optimise:</translation>
    </message>
    <message>
        <source>«ottimizza...» varia fino a sei ingressi entro i loro limiti per rendere minimo o massimo un obiettivo del calcolo (il picco di un sensore, il valore a un tempo, l&apos;arrivo del fronte, ...) o per portarlo a un bersaglio; ogni valutazione appare mentre arriva e alla fine il calcolo migliore va nei campi e viene calcolato.</source>
        <translation>“optimise...” varies up to six inputs within their bounds to make an objective of the run (a sensor&apos;s peak, the value at a time, the arrival of the front, ...) least or greatest or to bring it to a target; each evaluation appears as it comes, and at the end the best run goes into the fields and is computed.</translation>
    </message>
    <message>
        <source>Highway, per i calcoli vettoriali: licenza Apache 2.0</source>
        <translation>Highway, for the vector arithmetic: Apache 2.0 licence</translation>
    </message>
    <message>
        <source>NLopt, per l&apos;ottimizzazione (BOBYQA, COBYLA, DIRECT): licenza MIT (alcuni suoi metodi, non usati, GNU LGPL 2.1)</source>
        <translation>NLopt, for the optimisation (BOBYQA, COBYLA, DIRECT): MIT licence (some of its methods, not used, GNU LGPL 2.1)</translation>
    </message>
    <message>
        <source>KISS FFT, per gli spettri: licenza BSD a 3 clausole</source>
        <translation>KISS FFT, for the spectra: 3-clause BSD licence</translation>
    </message>
    <message>
        <source>I comandi condotto-run, condotto-sweep, condotto-ottimizza, condotto-compare e condotto-export usano anche CLI11 (licenza BSD a 3 clausole); il modulo Python usa pybind11 (licenza BSD a 3 clausole).</source>
        <translation>The commands condotto-run, condotto-sweep, condotto-ottimizza, condotto-compare and condotto-export also use CLI11 (3-clause BSD licence); the Python module uses pybind11 (3-clause BSD licence).</translation>
    </message>
</context>
<context>
    <name>ChecksPanel</name>
    <message>
        <source>verifiche</source>
        <translation>checks</translation>
    </message>
    <message>
        <source>nessun calcolo verificato</source>
        <translation>no computation checked</translation>
    </message>
    <message>
        <source>verifica</source>
        <translation>check</translation>
    </message>
    <message>
        <source>valore</source>
        <translation>value</translation>
    </message>
    <message>
        <source>tolleranza</source>
        <translation>tolerance</translation>
    </message>
    <message>
        <source>esito</source>
        <translation>result</translation>
    </message>
    <message>
        <source>nota</source>
        <translation>note</translation>
    </message>
    <message>
        <source>non verificabile</source>
        <translation>not checkable</translation>
    </message>
    <message>
        <source>superata</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>NON superata</source>
        <translation>FAILED</translation>
    </message>
    <message>
        <source>tutte le %1 verifiche superate</source>
        <translation>all %1 checks passed</translation>
    </message>
    <message>
        <source>%1 verifiche su %2 NON superate</source>
        <translation>%1 of %2 checks FAILED</translation>
    </message>
    <message>
        <source>risultato letto da file: le verifiche valgono per i calcoli della finestra</source>
        <translation>result read from a file: the checks apply to the computations of the window</translation>
    </message>
    <message>
        <source>la verifica superata</source>
        <translation>the check passed</translation>
    </message>
    <message>
        <source>%1 verifica su %2 NON superata</source>
        <translation>%1 check of %2 FAILED</translation>
    </message>
    <message>
        <source>S%1 %2 atm</source>
        <translation>S%1 %2 atm</translation>
    </message>
    <message>
        <source> (ultima variazione %1 %)</source>
        <translation> (last change %1 %)</translation>
    </message>
    <message>
        <source>picchi per ciclo: %1</source>
        <translation>peaks per cycle: %1</translation>
    </message>
    <message>
        <source>risultato letto da file: il calcolo ripetuto dai suoi ingressi non lo riproduce, nessuna verifica</source>
        <translation>result read from a file: the run repeated from its inputs does not reproduce it, no checks</translation>
    </message>
    <message>
        <source>%1 (calcolo ripetuto dagli ingressi del file)</source>
        <translation>%1 (run repeated from the file&apos;s inputs)</translation>
    </message>
</context>
<context>
    <name>ComparePanel</name>
    <message>
        <source>confronto</source>
        <translation>comparison</translation>
    </message>
    <message>
        <source>plenum</source>
        <translation>plenum</translation>
    </message>
    <message>
        <source>primo sensore</source>
        <translation>first sensor</translation>
    </message>
    <message>
        <source>secondo sensore</source>
        <translation>second sensor</translation>
    </message>
    <message>
        <source>grandezza</source>
        <translation>quantity</translation>
    </message>
    <message>
        <source>valore</source>
        <translation>value</translation>
    </message>
    <message>
        <source>traccia A</source>
        <translation>trace A</translation>
    </message>
    <message>
        <source>traccia B</source>
        <translation>trace B</translation>
    </message>
    <message>
        <source>sovrapponi risultato...</source>
        <translation>overlay result...</translation>
    </message>
    <message>
        <source>sovrapponi un risultato</source>
        <translation>overlay a result</translation>
    </message>
    <message>
        <source>risultati (*.cnd);;tutti i file (*)</source>
        <translation>results (*.cnd);;all files (*)</translation>
    </message>
    <message>
        <source>sovrapponi misure...</source>
        <translation>overlay measurements...</translation>
    </message>
    <message>
        <source>sovrapponi tracce misurate</source>
        <translation>overlay measured traces</translation>
    </message>
    <message>
        <source>misure CSV (*.csv *.txt);;tutti i file (*)</source>
        <translation>CSV measurements (*.csv *.txt);;all files (*)</translation>
    </message>
    <message>
        <source>cancella confronto</source>
        <translation>clear comparison</translation>
    </message>
    <message>
        <source>toglie dal grafico nel tempo le tracce del calcolo precedente e quelle sovrapposte</source>
        <translation>removes the traces of the previous computation and the overlaid ones from the time chart</translation>
    </message>
    <message>
        <source>precedente: </source>
        <translation>previous: </translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene alcun passo completo.</source>
        <translation>The file &quot;%1&quot; holds no complete step.</translation>
    </message>
    <message>
        <source>sonda P%1 (%2 mm)</source>
        <translation>probe P%1 (%2 mm)</translation>
    </message>
    <message>
        <source>intervallo comune [ms]</source>
        <translation>common interval [ms]</translation>
    </message>
    <message>
        <source>campioni di A</source>
        <translation>samples of A</translation>
    </message>
    <message>
        <source>differenza RMS [atm]</source>
        <translation>RMS difference [atm]</translation>
    </message>
    <message>
        <source>differenza massima [atm]</source>
        <translation>maximum difference [atm]</translation>
    </message>
    <message>
        <source>al tempo [ms]</source>
        <translation>at time [ms]</translation>
    </message>
    <message>
        <source>picco di A [atm]</source>
        <translation>peak of A [atm]</translation>
    </message>
    <message>
        <source>tempo del picco di A [ms]</source>
        <translation>time of the peak of A [ms]</translation>
    </message>
    <message>
        <source>picco di B [atm]</source>
        <translation>peak of B [atm]</translation>
    </message>
    <message>
        <source>tempo del picco di B [ms]</source>
        <translation>time of the peak of B [ms]</translation>
    </message>
    <message>
        <source>spostamento migliore [ms]</source>
        <translation>best time shift [ms]</translation>
    </message>
    <message>
        <source> (%1 passi)</source>
        <translation> (%1 steps)</translation>
    </message>
    <message>
        <source>correlazione</source>
        <translation>correlation</translation>
    </message>
    <message>
        <source>arrivo del fronte in A [ms]</source>
        <translation>front arrival in A [ms]</translation>
    </message>
    <message>
        <source>arrivo del fronte in B [ms]</source>
        <translation>front arrival in B [ms]</translation>
    </message>
    <message>
        <source>non confrontabili</source>
        <translation>not comparable</translation>
    </message>
    <message>
        <source>differenza RMS senza ritardo [atm]</source>
        <translation>RMS difference without the delay [atm]</translation>
    </message>
    <message>
        <source>spostamento a frazione di passo [ms]</source>
        <translation>time shift to a fraction of a step [ms]</translation>
    </message>
    <message>
        <source>abbinamento</source>
        <translation>pairing</translation>
    </message>
    <message>
        <source>sensore %1 (dal nome della colonna)</source>
        <translation>sensor %1 (from the column&apos;s name)</translation>
    </message>
    <message>
        <source>sensore 1 (il nome non indica un sensore)</source>
        <translation>sensor 1 (the name points to no sensor)</translation>
    </message>
    <message>
        <source>nota</source>
        <translation>note</translation>
    </message>
</context>
<context>
    <name>ExportMenu</name>
    <message>
        <source>esporta</source>
        <translation>export</translation>
    </message>
    <message>
        <source>grafico nel tempo</source>
        <translation>time chart</translation>
    </message>
    <message>
        <source>grafico del condotto</source>
        <translation>duct chart</translation>
    </message>
    <message>
        <source>mappa posizione-tempo</source>
        <translation>position-time map</translation>
    </message>
    <message>
        <source>tabelle CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>tracce nel tempo (CSV)...</source>
        <translation>time traces (CSV)...</translation>
    </message>
    <message>
        <source>profilo del condotto al cursore (CSV)...</source>
        <translation>duct profile at the cursor (CSV)...</translation>
    </message>
    <message>
        <source>campo posizione-tempo (CSV)...</source>
        <translation>position-time field (CSV)...</translation>
    </message>
    <message>
        <source>immagine PNG...</source>
        <translation>PNG image...</translation>
    </message>
    <message>
        <source>immagini PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>immagine PNG 2x...</source>
        <translation>PNG image 2x...</translation>
    </message>
    <message>
        <source>disegno SVG...</source>
        <translation>SVG drawing...</translation>
    </message>
    <message>
        <source>disegni SVG (*.svg)</source>
        <translation>SVG drawings (*.svg)</translation>
    </message>
    <message>
        <source>documento PDF...</source>
        <translation>PDF document...</translation>
    </message>
    <message>
        <source>documenti PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>copia negli appunti</source>
        <translation>copy to clipboard</translation>
    </message>
    <message>
        <source>Nessun risultato da esportare: calcolare o aprire un risultato.</source>
        <translation>No result to export: compute or open a result.</translation>
    </message>
    <message>
        <source>formato CSV</source>
        <translation>CSV format</translation>
    </message>
    <message>
        <source>RFC 4180: virgole, punto decimale (programmi, fogli in inglese)</source>
        <translation>RFC 4180: commas, decimal point (programs, English spreadsheets)</translation>
    </message>
    <message>
        <source>foglio di calcolo italiano: punti e virgola, virgola decimale</source>
        <translation>Italian spreadsheet: semicolons, decimal comma</translation>
    </message>
</context>
<context>
    <name>MeasuredOptionsDialog</name>
    <message>
        <source>opzioni delle misure</source>
        <translation>options of the measurements</translation>
    </message>
    <message>
        <source>dall&apos;intestazione</source>
        <translation>from the header</translation>
    </message>
    <message>
        <source>pressioni relative (si aggiunge la pressione di riferimento)</source>
        <translation>gauge pressures (the reference pressure is added)</translation>
    </message>
    <message>
        <source>pressione assoluta a cui sono riferite le misure, con la sua unità: Pa, kPa, bar o atm</source>
        <translation>absolute pressure the measurements are relative to, with its unit: Pa, kPa, bar or atm</translation>
    </message>
    <message>
        <source>tempo</source>
        <translation>time</translation>
    </message>
    <message>
        <source>pressione</source>
        <translation>pressure</translation>
    </message>
    <message>
        <source>pressione di riferimento</source>
        <translation>reference pressure</translation>
    </message>
    <message>
        <source>La pressione di riferimento &quot;%1&quot; non è ammessa: scrivere un numero maggiore di zero e la sua unità (Pa, kPa, bar o atm), per esempio 100 kPa.</source>
        <translation>The reference pressure &quot;%1&quot; is not accepted: write a number greater than zero and its unit (Pa, kPa, bar or atm), for example 100 kPa.</translation>
    </message>
</context>
<context>
    <name>ModelPanel</name>
    <message>
        <source>valvola</source>
        <translation>valve</translation>
    </message>
    <message>
        <source>gas</source>
        <translation>gas</translation>
    </message>
    <message>
        <source>condotto</source>
        <translation>duct</translation>
    </message>
    <message>
        <source>numerica</source>
        <translation>numerics</translation>
    </message>
    <message>
        <source>%1, riga %2: &quot;%3&quot; non è un numero valido (punto come separatore decimale). Il calcolo non è stato eseguito.</source>
        <translation>%1, row %2: &quot;%3&quot; is not a valid number (a point as decimal separator). Nothing was computed.</translation>
    </message>
    <message>
        <source>aggiungi riga</source>
        <translation>add row</translation>
    </message>
    <message>
        <source>togli riga</source>
        <translation>remove row</translation>
    </message>
    <message>
        <source>estremo aperto</source>
        <translation>open end</translation>
    </message>
    <message>
        <source>diametri ×%1</source>
        <translation>diameters ×%1</translation>
    </message>
    <message>
        <source>predefinito</source>
        <translation>default</translation>
    </message>
    <message>
        <source>%1 (chiave %2); predefinito %3</source>
        <translation>%1 (key %2); default %3</translation>
    </message>
    <message>
        <source>dal modello</source>
        <translation>from the model</translation>
    </message>
    <message>
        <source>tempo [ms]</source>
        <translation>time [ms]</translation>
    </message>
    <message>
        <source>apertura [0..1]</source>
        <translation>opening [0..1]</translation>
    </message>
    <message>
        <source>curva di alzata</source>
        <translation>lift curve</translation>
    </message>
    <message>
        <source>file CSV della curva di alzata (tempo in ms, apertura da 0 a 1); se indicato prevale sulla tabella</source>
        <translation>CSV file of the lift curve (time in ms, opening from 0 to 1); when given it prevails over the table</translation>
    </message>
    <message>
        <source>file della curva di alzata</source>
        <translation>lift curve file</translation>
    </message>
    <message>
        <source>posizione [mm]</source>
        <translation>position [mm]</translation>
    </message>
    <message>
        <source>diametro [mm]</source>
        <translation>diameter [mm]</translation>
    </message>
    <message>
        <source>forma del condotto: posizioni dalla valvola (da 0 alla lunghezza) e diametri; due punti alla stessa posizione fanno un gradino; vuota: un solo diametro</source>
        <translation>duct shape: positions from the valve (from 0 to the length) and diameters; two points at one position make a step; empty: one diameter</translation>
    </message>
    <message>
        <source>forma del condotto</source>
        <translation>duct shape</translation>
    </message>
    <message>
        <source>valori predefiniti</source>
        <translation>defaults</translation>
    </message>
    <message>
        <source>tabella dall&apos;insieme di ingressi</source>
        <translation>table from the input set</translation>
    </message>
</context>
<context>
    <name>OptimiseDialog</name>
    <message>
        <source>ottimizza</source>
        <translation>optimise</translation>
    </message>
    <message>
        <source>ingresso</source>
        <translation>input</translation>
    </message>
    <message>
        <source>minimo</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>massimo</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>come in condotto-ottimizza: picco, minimo, valore,t=MS, arrivo, aspirazione, massa, con sensore=1|2 o x=MM, da=MS, a=MS; più termini con pesi: 0.5*picco + 2*massa</source>
        <translation>as in condotto-ottimizza: picco, minimo, valore,t=MS, arrivo, aspirazione, massa, with sensore=1|2 or x=MM, da=MS, a=MS; several terms with weights: 0.5*picco + 2*massa</translation>
    </message>
    <message>
        <source>minimizza</source>
        <translation>minimise</translation>
    </message>
    <message>
        <source>massimizza</source>
        <translation>maximise</translation>
    </message>
    <message>
        <source>bersaglio</source>
        <translation>target</translation>
    </message>
    <message>
        <source>valore nell&apos;unità dell&apos;obiettivo</source>
        <translation>value in the objective&apos;s unit</translation>
    </message>
    <message>
        <source>bobyqa (locale)</source>
        <translation>bobyqa (local)</translation>
    </message>
    <message>
        <source>cobyla (locale)</source>
        <translation>cobyla (local)</translation>
    </message>
    <message>
        <source>direct (globale)</source>
        <translation>direct (global)</translation>
    </message>
    <message>
        <source>multistart (globale, in parallelo)</source>
        <translation>multistart (global, in parallel)</translation>
    </message>
    <message>
        <source>obiettivo per valutazione</source>
        <translation>objective per evaluation</translation>
    </message>
    <message>
        <source>valutazione</source>
        <translation>evaluation</translation>
    </message>
    <message>
        <source>migliore finora</source>
        <translation>best so far</translation>
    </message>
    <message>
        <source>avvia</source>
        <translation>start</translation>
    </message>
    <message>
        <source>ferma</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>mostra il migliore</source>
        <translation>show the best</translation>
    </message>
    <message>
        <source>mette gli ingressi migliori nei campi e li calcola</source>
        <translation>puts the best inputs in the fields and computes them</translation>
    </message>
    <message>
        <source>scegliere gli ingressi da variare, l&apos;obiettivo e avviare</source>
        <translation>choose the inputs to vary and the objective, then start</translation>
    </message>
    <message>
        <source>obiettivo</source>
        <translation>objective</translation>
    </message>
    <message>
        <source>scopo</source>
        <translation>goal</translation>
    </message>
    <message>
        <source>metodo</source>
        <translation>method</translation>
    </message>
    <message>
        <source>valutazioni al più</source>
        <translation>evaluations at most</translation>
    </message>
    <message>
        <source>Riga %1: i limiti di %2 devono essere numeri.</source>
        <translation>Row %1: the bounds of %2 must be numbers.</translation>
    </message>
    <message>
        <source>Scegliere almeno un ingresso da variare.</source>
        <translation>Choose at least one input to vary.</translation>
    </message>
    <message>
        <source>Il bersaglio deve essere un numero.</source>
        <translation>The target must be a number.</translation>
    </message>
    <message>
        <source>obiettivo [%1]</source>
        <translation>objective [%1]</translation>
    </message>
    <message>
        <source>ricerca in corso...</source>
        <translation>searching...</translation>
    </message>
    <message>
        <source>valutazione %1 di al più %2; migliore: %3 → %4</source>
        <translation>evaluation %1 of at most %2; best: %3 → %4</translation>
    </message>
    <message>
        <source>nessuna valutazione ha dato un valore dell&apos;obiettivo</source>
        <translation>no evaluation gave a value of the objective</translation>
    </message>
    <message>
        <source>%1 valutazioni; migliore: %2 → %3</source>
        <translation>%1 evaluations; best: %2 → %3</translation>
    </message>
    <message>
        <source>ricerca fermata: resta il migliore finora</source>
        <translation>search stopped: the best so far stays</translation>
    </message>
    <message>
        <source>bersaglio non raggiunto: il valore più vicino è quello mostrato</source>
        <translation>target not reached: the closest value is the one shown</translation>
    </message>
</context>
<context>
    <name>PictureTool</name>
    <message>
        <source>Formato d&apos;immagine non riconosciuto in &quot;%1&quot;: usare l&apos;estensione .png, .svg o .pdf.</source>
        <translation>Unknown image format in &quot;%1&quot;: use the extension .png, .svg or .pdf.</translation>
    </message>
    <message>
        <source>Il passo dell&apos;animazione deve essere almeno 1.</source>
        <translation>The step of the animation must be at least 1.</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella &quot;%1&quot;.</source>
        <translation>Cannot create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>t = %1 ms</source>
        <translation>t = %1 ms</translation>
    </message>
    <message>
        <source>Impossibile togliere il fotogramma precedente &quot;%1&quot;.</source>
        <translation>Cannot remove the earlier frame &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Impossibile creare una cartella temporanea accanto a &quot;%1&quot;: %2</source>
        <translation>Cannot create a temporary folder beside &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile avviare ffmpeg (&quot;%1&quot;): %2</source>
        <translation>Cannot start ffmpeg (&quot;%1&quot;): %2</translation>
    </message>
    <message>
        <source>terminato in modo anomalo</source>
        <translation>ended abnormally</translation>
    </message>
    <message>
        <source>stato d&apos;uscita %1</source>
        <translation>exit status %1</translation>
    </message>
    <message>
        <source>ffmpeg non ha scritto il video &quot;%1&quot; (%2): %3</source>
        <translation>ffmpeg did not write the video &quot;%1&quot; (%2): %3</translation>
    </message>
    <message>
        <source>nessun messaggio</source>
        <translation>no message</translation>
    </message>
</context>
<context>
    <name>PositionTimeMap</name>
    <message>
        <source>%1 su posizione e tempo</source>
        <translation>%1 over position and time</translation>
    </message>
    <message>
        <source>mappa posizione-tempo</source>
        <translation>position-time map</translation>
    </message>
    <message>
        <source>%1: grandezza non presente nel file</source>
        <translation>%1: quantity not held in the file</translation>
    </message>
    <message>
        <source>nessun risultato</source>
        <translation>no result</translation>
    </message>
    <message>
        <source>posizione sul condotto [mm]</source>
        <translation>position along the duct [mm]</translation>
    </message>
    <message>
        <source>tempo [ms]</source>
        <translation>time [ms]</translation>
    </message>
    <message>
        <source>t = %1 ms (passo %2)
x = %3 mm</source>
        <translation>t = %1 ms (step %2)
x = %3 mm</translation>
    </message>
</context>
<context>
    <name>ProbeList</name>
    <message>
        <source>clic destro su una sonda: la rimuove</source>
        <translation>right-click on a probe: removes it</translation>
    </message>
    <message>
        <source>posizione [mm]</source>
        <translation>position [mm]</translation>
    </message>
    <message>
        <source>posizione della sonda [mm]</source>
        <translation>probe position [mm]</translation>
    </message>
    <message>
        <source>aggiungi sonda</source>
        <translation>add probe</translation>
    </message>
    <message>
        <source>rimuovi sonda</source>
        <translation>remove probe</translation>
    </message>
    <message>
        <source>nessun risultato: calcolare o aprire un risultato prima di porre una sonda</source>
        <translation>no result: compute or open a result before placing a probe</translation>
    </message>
    <message>
        <source>scrivere la posizione della sonda in mm</source>
        <translation>type the probe&apos;s position in mm</translation>
    </message>
    <message>
        <source>posizione %1 mm fuori dal condotto: ammesse da 0 a %2 mm</source>
        <translation>position %1 mm off the duct: accepted from 0 to %2 mm</translation>
    </message>
    <message>
        <source>sonda %1 (x = %2 mm)</source>
        <translation>probe %1 (x = %2 mm)</translation>
    </message>
</context>
<context>
    <name>ReplayBar</name>
    <message>
        <source>tempo reale ×10</source>
        <translation>real time ×10</translation>
    </message>
    <message>
        <source>tempo reale ×100</source>
        <translation>real time ×100</translation>
    </message>
    <message>
        <source>tempo reale ×1000</source>
        <translation>real time ×1000</translation>
    </message>
    <message>
        <source>riproduzione</source>
        <translation>replay</translation>
    </message>
    <message>
        <source>inizio (Home)</source>
        <translation>start (Home)</translation>
    </message>
    <message>
        <source>un passo indietro (←)</source>
        <translation>one step back (←)</translation>
    </message>
    <message>
        <source>riproduci / pausa (spazio)</source>
        <translation>play / pause (space)</translation>
    </message>
    <message>
        <source>un passo avanti (→)</source>
        <translation>one step forward (→)</translation>
    </message>
    <message>
        <source>fine (End)</source>
        <translation>end (End)</translation>
    </message>
    <message>
        <source>istante mostrato</source>
        <translation>instant shown</translation>
    </message>
    <message>
        <source>t = %1 ms  passo %2 / %3</source>
        <translation>t = %1 ms  step %2 / %3</translation>
    </message>
    <message>
        <source>velocità della riproduzione</source>
        <translation>replay speed</translation>
    </message>
    <message>
        <source>grandezza del grafico del condotto e della mappa</source>
        <translation>quantity of the duct chart and of the map</translation>
    </message>
    <message>
        <source>zoom iniziale</source>
        <translation>initial zoom</translation>
    </message>
    <message>
        <source>riporta tutti i grafici alla scala iniziale</source>
        <translation>returns every chart to its initial scale</translation>
    </message>
    <message>
        <source>nessun risultato</source>
        <translation>no result</translation>
    </message>
</context>
<context>
    <name>ResultFiles</name>
    <message>
        <source>Impossibile leggere &quot;%1&quot;: %2</source>
        <translation>Cannot read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile scrivere &quot;%1&quot;: %2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>insiemi di ingressi (*.json);;tutti i file (*)</source>
        <translation>input sets (*.json);;all files (*)</translation>
    </message>
    <message>
        <source>salva risultati con nome...</source>
        <translation>save results as...</translation>
    </message>
    <message>
        <source>salva risultati con nome</source>
        <translation>save results as</translation>
    </message>
    <message>
        <source>file dei risultati del calcolo...</source>
        <translation>result file of the computation...</translation>
    </message>
    <message>
        <source>file dei risultati del calcolo</source>
        <translation>result file of the computation</translation>
    </message>
    <message>
        <source>i prossimi calcoli scrivono in %1</source>
        <translation>the next computations write to %1</translation>
    </message>
    <message>
        <source>salva ingressi...</source>
        <translation>save inputs...</translation>
    </message>
    <message>
        <source>salva ingressi</source>
        <translation>save inputs</translation>
    </message>
    <message>
        <source>carica ingressi...</source>
        <translation>load inputs...</translation>
    </message>
    <message>
        <source>carica ingressi</source>
        <translation>load inputs</translation>
    </message>
    <message>
        <source>Nessun file dei risultati da salvare: calcolare o aprire un risultato.</source>
        <translation>No result file to save: compute or open a result.</translation>
    </message>
    <message>
        <source>Il risultato è già in &quot;%1&quot;.</source>
        <translation>The result is already in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>risultato salvato in %1</source>
        <translation>result saved in %1</translation>
    </message>
    <message>
        <source>manca l&apos;insieme di ingressi %1: i campi non sono gli ingressi di questo risultato</source>
        <translation>no input set %1: the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>insieme di ingressi illeggibile (%1): i campi non sono gli ingressi di questo risultato</source>
        <translation>input set unreadable (%1): the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>l&apos;insieme di ingressi %1 dà %2 mesh, il risultato ne ha %3: i campi non sono gli ingressi di questo risultato</source>
        <translation>the input set %1 gives %2 meshes, the result has %3: the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>ingressi da %1</source>
        <translation>inputs from %1</translation>
    </message>
    <message>
        <source>i sensori del risultato non leggono alle posizioni dell&apos;insieme di ingressi %1: i campi non sono gli ingressi di questo risultato</source>
        <translation>the result&apos;s sensors do not read at the positions of the input set %1: the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>risultati (*.cnd *.nc);;tutti i file (*)</source>
        <translation>results (*.cnd *.nc);;all files (*)</translation>
    </message>
    <message>
        <source>ingressi dal file %1</source>
        <translation>inputs from the file %1</translation>
    </message>
</context>
<context>
    <name>SpectrumPanel</name>
    <message>
        <source>traccia dello spettro</source>
        <translation>trace of the spectrum</translation>
    </message>
    <message>
        <source>valvola chiusa, estremo aperto: a/(4L)·(2n−1)</source>
        <translation>valve shut, far end open: a/(4L)·(2n−1)</translation>
    </message>
    <message>
        <source>aperto ai due estremi: a/(2L)·n</source>
        <translation>open at both ends: a/(2L)·n</translation>
    </message>
    <message>
        <source>estremi del condotto per le risonanze</source>
        <translation>duct ends for the resonances</translation>
    </message>
    <message>
        <source>spettro d&apos;ampiezza</source>
        <translation>amplitude spectrum</translation>
    </message>
    <message>
        <source>ampiezza</source>
        <translation>amplitude</translation>
    </message>
    <message>
        <source>risonanze</source>
        <translation>resonances</translation>
    </message>
    <message>
        <source>frequenza [Hz]</source>
        <translation>frequency [Hz]</translation>
    </message>
    <message>
        <source>ampiezza [atm]</source>
        <translation>amplitude [atm]</translation>
    </message>
    <message>
        <source>trascinare per ingrandire una banda; clic destro per tornare indietro</source>
        <translation>drag to zoom into a band; right click to go back</translation>
    </message>
    <message>
        <source>esporta CSV...</source>
        <translation>export CSV...</translation>
    </message>
    <message>
        <source>salva immagine...</source>
        <translation>save picture...</translation>
    </message>
    <message>
        <source>traccia</source>
        <translation>trace</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>esporta lo spettro</source>
        <translation>export the spectrum</translation>
    </message>
    <message>
        <source>tabelle CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>salva l&apos;immagine dello spettro</source>
        <translation>save the picture of the spectrum</translation>
    </message>
    <message>
        <source>immagini (*.png *.svg *.pdf)</source>
        <translation>pictures (*.png *.svg *.pdf)</translation>
    </message>
    <message>
        <source>primo sensore</source>
        <translation>first sensor</translation>
    </message>
    <message>
        <source>secondo sensore</source>
        <translation>second sensor</translation>
    </message>
    <message>
        <source>sonda P%1 (%2 mm)</source>
        <translation>probe P%1 (%2 mm)</translation>
    </message>
    <message>
        <source>nessun risultato: lo spettro appare dopo un calcolo o l&apos;apertura di un file</source>
        <translation>no result: the spectrum appears after a run or when a file is opened</translation>
    </message>
    <message>
        <source>%1 Hz: %2 atm</source>
        <translation>%1 Hz: %2 atm</translation>
    </message>
    <message>
        <source>picchi: %1</source>
        <translation>peaks: %1</translation>
    </message>
    <message>
        <source>risoluzione %1 Hz; risonanze (a = %2 m/s): %3 Hz</source>
        <translation>resolution %1 Hz; resonances (a = %2 m/s): %3 Hz</translation>
    </message>
</context>
<context>
    <name>SweepExplorer</name>
    <message>
        <source>apri riepilogo...</source>
        <translation>open table...</translation>
    </message>
    <message>
        <source>la tabella CSV di condotto-sweep --riepilogo o di condotto.sweep</source>
        <translation>the CSV table of condotto-sweep --riepilogo or of condotto.sweep</translation>
    </message>
    <message>
        <source>cartella dei risultati...</source>
        <translation>results folder...</translation>
    </message>
    <message>
        <source>la cartella di --salva, con caso_00001.cnd, ...: un clic su un punto apre il suo risultato; senza, il caso viene calcolato</source>
        <translation>the folder of --salva, with caso_00001.cnd, ...: a click on a point opens its result; without one, the case is computed</translation>
    </message>
    <message>
        <source>nessun riepilogo aperto</source>
        <translation>no table open</translation>
    </message>
    <message>
        <source>asse x</source>
        <translation>x axis</translation>
    </message>
    <message>
        <source>asse y</source>
        <translation>y axis</translation>
    </message>
    <message>
        <source>colore</source>
        <translation>colour</translation>
    </message>
    <message>
        <source>apri il riepilogo di una variazione</source>
        <translation>open the table of a sweep</translation>
    </message>
    <message>
        <source>tabelle CSV (*.csv);;tutti i file (*)</source>
        <translation>CSV tables (*.csv);;all files (*)</translation>
    </message>
    <message>
        <source>cartella dei risultati dei casi</source>
        <translation>folder of the cases&apos; results</translation>
    </message>
    <message>
        <source>%1: %2 casi</source>
        <translation>%1: %2 cases</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>caso %1: %2</source>
        <translation>case %1: %2</translation>
    </message>
    <message>
        <source>errore: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>apri il riepilogo di una variazione: ogni caso è un punto</source>
        <translation>open the table of a sweep: every case is a point</translation>
    </message>
    <message>
        <source>%1 punti; un clic su un punto apre il suo risultato o ne calcola il caso</source>
        <translation>%1 points; a click on a point opens its result or computes its case</translation>
    </message>
    <message>
        <source>casi falliti (senza punto): %1</source>
        <translation>failed cases (no point): %1</translation>
    </message>
    <message>
        <source>colore: %1 da %2 (blu) a %3 (rosso)</source>
        <translation>colour: %1 from %2 (blue) to %3 (red)</translation>
    </message>
</context>
<context>
    <name>SystemPanel</name>
    <message>
        <source>sistema</source>
        <translation>system</translation>
    </message>
    <message>
        <source>condotto</source>
        <translation>duct</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>name</translation>
    </message>
    <message>
        <source>lunghezza [mm]</source>
        <translation>length [mm]</translation>
    </message>
    <message>
        <source>diametro [mm]</source>
        <translation>diameter [mm]</translation>
    </message>
    <message>
        <source>maglia [mm]</source>
        <translation>mesh [mm]</translation>
    </message>
    <message>
        <source>attrito [-]</source>
        <translation>friction [-]</translation>
    </message>
    <message>
        <source>estremità</source>
        <translation>end</translation>
    </message>
    <message>
        <source>tipo</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>pressione [atm]</source>
        <translation>pressure [atm]</translation>
    </message>
    <message>
        <source>temperatura [K]</source>
        <translation>temperature [K]</translation>
    </message>
    <message>
        <source>aperta</source>
        <translation>open</translation>
    </message>
    <message>
        <source>chiusa</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>valvola</source>
        <translation>valve</translation>
    </message>
    <message>
        <source>serbatoio</source>
        <translation>reservoir</translation>
    </message>
    <message>
        <source>anecoica</source>
        <translation>anechoic</translation>
    </message>
    <message>
        <source>giunzione</source>
        <translation>junction</translation>
    </message>
    <message>
        <source>forma</source>
        <translation>shape</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero: il valore resta quello di prima.</source>
        <translation>&quot;%1&quot; is not a number: the value stays as it was.</translation>
    </message>
</context>
<context>
    <name>SystemSchematic</name>
    <message>
        <source>condotto</source>
        <translation>duct</translation>
    </message>
    <message>
        <source>plenum</source>
        <translation>plenum</translation>
    </message>
</context>
<context>
    <name>TDulvaneMainW</name>
    <message>
        <source>lingua</source>
        <translation>language</translation>
    </message>
    <message>
        <source>simulazione della propagazione di un gas in un condotto</source>
        <translation>simulation of gas propagation in a duct</translation>
    </message>
    <message>
        <source>calcola</source>
        <translation>compute</translation>
    </message>
    <message>
        <source>interrompi calcolo</source>
        <translation>stop computation</translation>
    </message>
    <message>
        <source>apri risultato...</source>
        <translation>open result...</translation>
    </message>
    <message>
        <source>Errore</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Il programma simula la propagazione di onde di pressione lungo un condotto di sezione 
costante collegato ad un plenum attraverso una valvola .
Lungo il condotto sono previsti due sensori di pressione che rilevano il passaggio 
dell&apos;onda 
di pressione.
</source>
        <translation>The program simulates the propagation of pressure waves along a duct of constant 
cross-section connected to a plenum through a valve.
Two pressure sensors along the duct record the passage 
of the 
pressure wave.
</translation>
    </message>
    <message>
        <source>composizione del gas</source>
        <translation>gas composition</translation>
    </message>
    <message>
        <source>aria</source>
        <translation>air</translation>
    </message>
    <message>
        <source>gas di scarico</source>
        <translation>exhaust gas</translation>
    </message>
    <message>
        <source>volume del plenum [litri]</source>
        <translation>plenum volume [litres]</translation>
    </message>
    <message>
        <source>pressione iniziale nel plenum [atm]</source>
        <translation>initial plenum pressure [atm]</translation>
    </message>
    <message>
        <source>lunghezza del condotto [mm]</source>
        <translation>duct length [mm]</translation>
    </message>
    <message>
        <source>diametro del condotto [mm]</source>
        <translation>duct diameter [mm]</translation>
    </message>
    <message>
        <source>posizione primo sensore [mm]</source>
        <translation>first sensor position [mm]</translation>
    </message>
    <message>
        <source>posizione secondo sensore [mm]</source>
        <translation>second sensor position [mm]</translation>
    </message>
    <message>
        <source>pressione nel plenum e  nelle due stazioni di misura</source>
        <translation>pressure in the plenum and at the two measuring stations</translation>
    </message>
    <message>
        <source>tempo [ms]</source>
        <translation>time [ms]</translation>
    </message>
    <message>
        <source>pressione [atm]</source>
        <translation>pressure [atm]</translation>
    </message>
    <message>
        <source>temperatura [K]</source>
        <translation>temperature [K]</translation>
    </message>
    <message>
        <source>plenum</source>
        <translation>plenum</translation>
    </message>
    <message>
        <source>primo sensore</source>
        <translation>first sensor</translation>
    </message>
    <message>
        <source>secondo sensore</source>
        <translation>second sensor</translation>
    </message>
    <message>
        <source>temperatura plenum</source>
        <translation>plenum temperature</translation>
    </message>
    <message>
        <source>pressione nel condotto</source>
        <translation>pressure in the duct</translation>
    </message>
    <message>
        <source>posizione sul condotto [mm]</source>
        <translation>position along the duct [mm]</translation>
    </message>
    <message>
        <source>condotto</source>
        <translation>duct</translation>
    </message>
    <message>
        <source>mappa posizione-tempo</source>
        <translation>position-time map</translation>
    </message>
    <message>
        <source>avvisi</source>
        <translation>warnings</translation>
    </message>
    <message>
        <source>sonde</source>
        <translation>probes</translation>
    </message>
    <message>
        <source>passo %v / %m</source>
        <translation>step %v / %m</translation>
    </message>
    <message>
        <source>calcolo in corso: passo %1 / %2</source>
        <translation>computing: step %1 / %2</translation>
    </message>
    <message>
        <source>calcolo in corso: passo 0 / %1</source>
        <translation>computing: step 0 / %1</translation>
    </message>
    <message>
        <source>calcolo fallito dopo %1 passi</source>
        <translation>computation failed after %1 steps</translation>
    </message>
    <message>
        <source>calcolo interrotto dopo %1 passi</source>
        <translation>computation stopped after %1 steps</translation>
    </message>
    <message>
        <source>calcolo completato: %1 passi, risultato in %2</source>
        <translation>computation complete: %1 steps, result in %2</translation>
    </message>
    <message>
        <source>apri un file di risultati</source>
        <translation>open a result file</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene alcun passo completo.</source>
        <translation>The file &quot;%1&quot; holds no complete step.</translation>
    </message>
    <message>
        <source>Impossibile aprire il risultato. %1</source>
        <translation>Cannot open the result. %1</translation>
    </message>
    <message>
        <source>%1: file troncato, mostrati i %2 passi completi</source>
        <translation>%1: truncated file, the %2 complete steps are shown</translation>
    </message>
    <message>
        <source>%1: %2 passi</source>
        <translation>%1: %2 steps</translation>
    </message>
    <message>
        <source>%1 nel condotto</source>
        <translation>%1 in the duct</translation>
    </message>
    <message>
        <source>%1: grandezza non presente nel file</source>
        <translation>%1: quantity not held in the file</translation>
    </message>
    <message>
        <source>lingua: nessun cambiamento</source>
        <translation>language: no change</translation>
    </message>
    <message>
        <source>lingua: inglese dal prossimo avvio di condotto</source>
        <translation>language: English from the next start of condotto</translation>
    </message>
    <message>
        <source>lingua: italiano dal prossimo avvio di condotto</source>
        <translation>language: Italian from the next start of condotto</translation>
    </message>
    <message>
        <source>Il campo &quot;%1&quot; non contiene un numero valido: &quot;%2&quot;.
Scrivere un numero con il punto come separatore decimale, per esempio 0.912 oppure 1.5E-3. Il calcolo non è stato eseguito.</source>
        <translation>The field &quot;%1&quot; does not hold a valid number: &quot;%2&quot;.
Write a number with a point as decimal separator, for example 0.912 or 1.5E-3. The computation was not run.</translation>
    </message>
    <message>
        <source>Errore sconosciuto.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>viste</source>
        <translation>views</translation>
    </message>
    <message>
        <source>sonda P%1 rimossa</source>
        <translation>probe P%1 removed</translation>
    </message>
    <message>
        <source>modello</source>
        <translation>model</translation>
    </message>
    <message>
        <source>spettro</source>
        <translation>spectrum</translation>
    </message>
    <message>
        <source>esplora variazione</source>
        <translation>explore sweep</translation>
    </message>
    <message>
        <source>ottimizza...</source>
        <translation>optimise...</translation>
    </message>
    <message>
        <source>risultati (*.cnd *.nc);;tutti i file (*)</source>
        <translation>results (*.cnd *.nc);;all files (*)</translation>
    </message>
    <message>
        <source>il sistema caricato si modifica nel pannello &quot;sistema&quot;</source>
        <translation>the loaded system is edited in the panel &quot;system&quot;</translation>
    </message>
    <message>
        <source>insieme di ingressi illeggibile (%1): i campi non sono gli ingressi di questo risultato</source>
        <translation>input set unreadable (%1): the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>l&apos;insieme di ingressi %1 dà %2 mesh al condotto &quot;%3&quot;, il risultato ne ha %4: i campi non sono gli ingressi di questo risultato</source>
        <translation>the input set %1 gives %2 meshes to the duct &quot;%3&quot;, the result has %4: the fields are not this result&apos;s inputs</translation>
    </message>
    <message>
        <source>ingressi del sistema da %1</source>
        <translation>system inputs from %1</translation>
    </message>
    <message>
        <source>%1 nel condotto &quot;%2&quot;</source>
        <translation>%1 in the duct &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>ViewPictures</name>
    <message>
        <source>Impossibile scrivere l&apos;immagine &quot;%1&quot;: %2</source>
        <translation>Cannot write the image &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>codifica PNG non riuscita</source>
        <translation>PNG encoding failed</translation>
    </message>
    <message>
        <source>Formato d&apos;immagine non riconosciuto in &quot;%1&quot;: usare l&apos;estensione .png, .svg o .pdf.</source>
        <translation>Unknown image format in &quot;%1&quot;: use the extension .png, .svg or .pdf.</translation>
    </message>
    <message>
        <source>la vista non ha dimensioni</source>
        <translation>the view has no size</translation>
    </message>
</context>
<context>
    <name>WarningList</name>
    <message>
        <source>avvisi: %1</source>
        <translation>warnings: %1</translation>
    </message>
    <message>
        <source>passo %1   t = %2 ms</source>
        <translation>step %1   t = %2 ms</translation>
    </message>
    <message>
        <source>passi %1–%2   t = %3–%4 ms</source>
        <translation>steps %1–%2   t = %3–%4 ms</translation>
    </message>
    <message>
        <source>%1 %2 (%3–%4 mm)</source>
        <translation>%1 %2 (%3–%4 mm)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>... altri %1 gruppi di avvisi non elencati</source>
        <translation>... %1 more groups of warnings not listed</translation>
    </message>
</context>
<context>
    <name>avvisi</name>
    <message>
        <source>passo troppo lungo per la mesh</source>
        <translation>time step too long for the mesh</translation>
    </message>
    <message>
        <source>flusso sonico nella mesh</source>
        <translation>sonic flow in the mesh</translation>
    </message>
    <message>
        <source>iterazione di afflusso alla valvola non convergente</source>
        <translation>valve inflow iteration did not converge</translation>
    </message>
    <message>
        <source>iterazione di deflusso alla valvola non convergente</source>
        <translation>valve outflow iteration did not converge</translation>
    </message>
    <message>
        <source>avviso</source>
        <translation>warning</translation>
    </message>
</context>
<context>
    <name>calcolo</name>
    <message>
        <source>%1 al passo %2 (t = %3 ms).</source>
        <translation>%1 at step %2 (t = %3 ms).</translation>
    </message>
    <message>
        <source>%1 (dopo l&apos;errore del calcolo: %2)</source>
        <translation>%1 (after the computation error: %2)</translation>
    </message>
    <message>
        <source>Il plenum di %1 l è troppo piccolo per il passo di calcolo: la sua massa diventerebbe %2 kg</source>
        <translation>The plenum of %1 l is too small for the time step: its mass would become %2 kg</translation>
    </message>
    <message>
        <source>Il plenum di %1 l è troppo piccolo per il passo di calcolo: la sua temperatura diventerebbe %2 K</source>
        <translation>The plenum of %1 l is too small for the time step: its temperature would become %2 K</translation>
    </message>
    <message>
        <source>Il plenum di %1 l è troppo piccolo per il passo di calcolo: la sua pressione diventerebbe %2 atm</source>
        <translation>The plenum of %1 l is too small for the time step: its pressure would become %2 atm</translation>
    </message>
    <message>
        <source>%1: probabilmente il diametro del condotto (%2 mm) è troppo piccolo rispetto alla lunghezza delle mesh (%3 mm).</source>
        <translation>%1: the duct diameter (%2 mm) is probably too small for the mesh length (%3 mm).</translation>
    </message>
    <message>
        <source>%1: probabilmente la pressione iniziale nel plenum (%2 atm) è troppo alta per il metodo di calcolo.</source>
        <translation>%1: the initial plenum pressure (%2 atm) is probably too high for the computation method.</translation>
    </message>
    <message>
        <source>%1: probabilmente il passo temporale (%2 µs) è troppo lungo per le velocità del gas nelle mesh di %3 mm (avvisi di passo troppo lungo prima dell&apos;errore).</source>
        <translation>%1: the time step (%2 µs) is probably too long for the gas speeds in meshes of %3 mm (warnings of a step too long before the error).</translation>
    </message>
</context>
<context>
    <name>calibra</name>
    <message>
        <source>La calibrazione vuole almeno una traccia misurata.</source>
        <translation>A calibration needs at least one measured trace.</translation>
    </message>
    <message>
        <source>Ritardo (shift_ms): i limiti da %1 a %2 ms non vanno bene; il primo deve essere minore del secondo.</source>
        <translation>Shift (shift_ms): the bounds from %1 to %2 ms are not valid; the first must be less than the second.</translation>
    </message>
    <message>
        <source>La calibrazione vuole almeno un ingresso da adattare (per esempio friction o cd_in) oltre al ritardo.</source>
        <translation>A calibration needs at least one input to fit (for example friction or cd_in) besides the shift.</translation>
    </message>
</context>
<context>
    <name>casi</name>
    <message>
        <source>Il valore &quot;%1&quot; di %2 non è ammesso: %3. Si scrive un valore (25), un elenco (1000,2000,5000) o un intervallo inizio:fine:passo (1:5:0.5).</source>
        <translation>The value &quot;%1&quot; of %2 is not accepted: %3. Write a value (25), a list (1000,2000,5000) or a range start:end:step (1:5:0.5).</translation>
    </message>
    <message>
        <source>un intervallo ha tre numeri</source>
        <translation>a range has three numbers</translation>
    </message>
    <message>
        <source>non è un numero</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>il passo deve essere maggiore di zero</source>
        <translation>the step must be greater than zero</translation>
    </message>
    <message>
        <source>troppi decimali</source>
        <translation>too many decimals</translation>
    </message>
    <message>
        <source>troppe cifre</source>
        <translation>too many digits</translation>
    </message>
    <message>
        <source>la fine precede l&apos;inizio</source>
        <translation>the end comes before the start</translation>
    </message>
    <message>
        <source>più di %1 valori</source>
        <translation>more than %1 values</translation>
    </message>
    <message>
        <source>&quot;%1&quot; non è un numero</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>troppi valori</source>
        <translation>too many values</translation>
    </message>
    <message>
        <source>Il gas &quot;%1&quot; di %2 non è ammesso: scegliere aria, scarico o aria,scarico.</source>
        <translation>The gas &quot;%1&quot; of %2 is not accepted: choose aria (air), scarico (exhaust gas) or aria,scarico.</translation>
    </message>
    <message>
        <source>La griglia dà %1 casi, più dei %2 ammessi.</source>
        <translation>The grid gives %1 cases, more than the %2 allowed.</translation>
    </message>
    <message>
        <source>La colonna &quot;%1&quot; è ripetuta nella riga %2 del file dei casi.</source>
        <translation>The column &quot;%1&quot; is repeated in line %2 of the case file.</translation>
    </message>
    <message>
        <source>La riga %1 del file dei casi ha %2 campi invece di %3.</source>
        <translation>Line %1 of the case file has %2 fields instead of %3.</translation>
    </message>
    <message>
        <source>Il gas &quot;%1&quot; della riga %2 del file dei casi non è ammesso: scegliere aria o scarico.</source>
        <translation>The gas &quot;%1&quot; in line %2 of the case file is not accepted: choose aria (air) or scarico (exhaust gas).</translation>
    </message>
    <message>
        <source>Il valore &quot;%1&quot; della colonna %2 nella riga %3 del file dei casi non è un numero.</source>
        <translation>The value &quot;%1&quot; of column %2 in line %3 of the case file is not a number.</translation>
    </message>
    <message>
        <source>file dei casi</source>
        <translation>case file</translation>
    </message>
    <message>
        <source>Il file dei casi ha più dei %1 casi ammessi (riga %2).</source>
        <translation>The case file has more than the %1 cases accepted (line %2).</translation>
    </message>
    <message>
        <source>Il sistema non concede altri thread (%1): i casi si calcolano con %2 thread invece di %3.</source>
        <translation>The system grants no more threads (%1): the cases run on %2 threads instead of %3.</translation>
    </message>
    <message>
        <source>Impossibile scrivere il riepilogo &quot;%1&quot;: %2.</source>
        <translation>Cannot write the summary &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>La cartella &quot;%1&quot; contiene già i risultati di un calcolo (%2): usare --sovrascrivi per sostituirli o scegliere un&apos;altra cartella.</source>
        <translation>The folder &quot;%1&quot; already holds the results of a run (%2): use --sovrascrivi to replace them or choose another folder.</translation>
    </message>
    <message>
        <source>Colonna sconosciuta &quot;%1&quot; nella riga %2 del file dei casi: le colonne sono le chiavi degli ingressi (%3).</source>
        <translation>Unknown column &quot;%1&quot; in line %2 of the case file: the columns are the keys of the inputs (%3).</translation>
    </message>
    <message>
        <source>La riga %1 del file dei casi ha %2 campo invece di %3.</source>
        <translation>Line %1 of the case file has %2 field instead of %3.</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella &quot;%1&quot;: %2.</source>
        <translation>Cannot create the folder &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; non è CHIAVE=VALORI, per esempio ducts.d2.length_mm=500:1500:250.</source>
        <translation>%1: &quot;%2&quot; is not KEY=VALUES, for instance ducts.d2.length_mm=500:1500:250.</translation>
    </message>
    <message>
        <source>%1: la chiave %2 è di un sistema di condotti, e gli ingressi non ne descrivono uno (--ingressi con &quot;ducts&quot;).</source>
        <translation>%1: the key %2 is of a system of ducts, and the inputs describe none (--ingressi with &quot;ducts&quot;).</translation>
    </message>
    <message>
        <source>%1: la chiave %2 non indica un valore del sistema (per esempio ducts.d1.length_mm, plenums.P1.pressure_atm, ends.d1.left.valve.open_ms).</source>
        <translation>%1: the key %2 names no value of the system (for instance ducts.d1.length_mm, plenums.P1.pressure_atm, ends.d1.left.valve.open_ms).</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>mostra questo aiuto ed esce</source>
        <translation>print this help and exit</translation>
    </message>
    <message>
        <source>mostra la versione ed esce</source>
        <translation>print the version and exit</translation>
    </message>
    <message>
        <source>Uso</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>OPZIONI</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>ARGOMENTI</source>
        <translation>POSITIONALS</translation>
    </message>
    <message>
        <source>Riga di comando non valida</source>
        <translation>Invalid command line</translation>
    </message>
    <message>
        <source>Argomenti non riconosciuti</source>
        <translation>Unrecognised arguments</translation>
    </message>
    <message>
        <source>Un&apos;opzione non ha il numero di valori richiesto</source>
        <translation>An option does not have the required number of values</translation>
    </message>
    <message>
        <source>Manca un argomento obbligatorio</source>
        <translation>A required argument is missing</translation>
    </message>
    <message>
        <source>Valore non ammesso</source>
        <translation>Value not accepted</translation>
    </message>
    <message>
        <source> Usare --help per l&apos;elenco delle opzioni.</source>
        <translation> Use --help for the list of options.</translation>
    </message>
    <message>
        <source>Opzioni</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Argomenti</source>
        <translation>Positionals</translation>
    </message>
    <message>
        <source>%1: il valore &quot;%2&quot; non è un numero valido. Scrivere un numero con il punto come separatore decimale, per esempio 1500 oppure 2.5.</source>
        <translation>%1: the value &quot;%2&quot; is not a valid number. Write a number with a point as decimal separator, for example 1500 or 2.5.</translation>
    </message>
    <message>
        <source>%1: la posizione %2 mm è fuori dal condotto del file &quot;%3&quot; (da 0 a %4 mm).</source>
        <translation>%1: the position %2 mm is outside the duct of the file &quot;%3&quot; (from 0 to %4 mm).</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; è il file letto, che verrebbe sostituito: scegliere un altro nome.</source>
        <translation>%1: &quot;%2&quot; is the file being read, which would be replaced: choose another name.</translation>
    </message>
    <message>
        <source>%1 e %2 scriverebbero lo stesso file &quot;%3&quot;: scegliere nomi diversi.</source>
        <translation>%1 and %2 would write the same file &quot;%3&quot;: choose different names.</translation>
    </message>
    <message>
        <source> o </source>
        <translation> or </translation>
    </message>
    <message>
        <source>; non si usa insieme a %1</source>
        <translation>; not used together with %1</translation>
    </message>
    <message>
        <source>l&apos;argomento &quot;%1&quot; non è atteso: ogni valore segue la sua opzione, come in %2.</source>
        <translation>the argument &quot;%1&quot; is not expected: every value follows its option, as in %2.</translation>
    </message>
    <message>
        <source>l&apos;argomento &quot;%1&quot; è di troppo: si indicano solo %2.</source>
        <translation>the argument &quot;%1&quot; is one too many: the tool takes only %2.</translation>
    </message>
    <message>
        <source>l&apos;opzione &quot;%1&quot; non esiste.</source>
        <translation>the option &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>l&apos;opzione &quot;%1&quot; non prende valori.</source>
        <translation>the option &quot;%1&quot; takes no value.</translation>
    </message>
    <message>
        <source>l&apos;opzione &quot;%1&quot; è ripetuta: ognuna si indica al più una volta.</source>
        <translation>the option &quot;%1&quot; is repeated: each may be given at most once.</translation>
    </message>
    <message>
        <source>all&apos;opzione &quot;%1&quot; manca il valore: si scrive %1 %2.</source>
        <translation>the option &quot;%1&quot; has no value: write %1 %2.</translation>
    </message>
    <message>
        <source>le opzioni %1 e %2 non si usano insieme: indicarne una sola.</source>
        <translation>the options %1 and %2 are not used together: give only one of them.</translation>
    </message>
    <message>
        <source>manca l&apos;argomento %1: %2.</source>
        <translation>the argument %1 is missing: %2.</translation>
    </message>
    <message>
        <source>un numero intero da %1 a %2</source>
        <translation>a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>%1: il valore &quot;%2&quot; non è ammesso: scrivere %3.</source>
        <translation>%1: the value &quot;%2&quot; is not accepted: write %3.</translation>
    </message>
    <message>
        <source>la riga di comando non è valida. Usare --help per l&apos;elenco delle opzioni.</source>
        <translation>the command line is not valid. Use --help for the list of options.</translation>
    </message>
    <message>
        <source>secondo il modello</source>
        <translation>from the model</translation>
    </message>
    <message>
        <source>chiave</source>
        <translation>key</translation>
    </message>
    <message>
        <source>opzione</source>
        <translation>option</translation>
    </message>
    <message>
        <source>ingresso</source>
        <translation>input</translation>
    </message>
    <message>
        <source>unità</source>
        <translation>unit</translation>
    </message>
    <message>
        <source>predefinito</source>
        <translation>default</translation>
    </message>
    <message>
        <source>valori ammessi</source>
        <translation>accepted values</translation>
    </message>
</context>
<context>
    <name>condotto</name>
    <message>
        <source>Il numero di mesh del condotto (lunghezza %1 m) non rientra in un intero a 32 bit.</source>
        <translation>The mesh count of the duct (length %1 m) does not fit a 32-bit integer.</translation>
    </message>
    <message>
        <source>Uso: condotto [FILE.cnd]
Apre la finestra di simulazione; con FILE.cnd mostra quel file dei risultati.
  -h,--help   mostra questo aiuto ed esce
  --version   mostra la versione ed esce
</source>
        <translation>Usage: condotto [FILE.cnd]
Opens the simulation window; with FILE.cnd it shows that result file.
  -h,--help   print this help and exit
  --version   print the version and exit
</translation>
    </message>
    <message>
        <source>l&apos;opzione &quot;%1&quot; non esiste. Usare --help per l&apos;elenco delle opzioni.</source>
        <translation>the option &quot;%1&quot; does not exist. Use --help for the list of options.</translation>
    </message>
    <message>
        <source>l&apos;argomento &quot;%1&quot; è di troppo: si apre un solo file dei risultati.</source>
        <translation>the argument &quot;%1&quot; is one too many: one result file is opened.</translation>
    </message>
</context>
<context>
    <name>condotto-compare</name>
    <message>
        <source>%1 a %2 mm</source>
        <translation>%1 at %2 mm</translation>
    </message>
    <message>
        <source>%1, sensore %2</source>
        <translation>%1, sensor %2</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>tratto comune</source>
        <translation>common interval</translation>
    </message>
    <message>
        <source>%1 .. %2 (%3 campioni di A)</source>
        <translation>%1 .. %2 (%3 samples of A)</translation>
    </message>
    <message>
        <source>scarto quadratico medio (B - A)</source>
        <translation>RMS difference (B - A)</translation>
    </message>
    <message>
        <source>scarto massimo |B - A|</source>
        <translation>maximum difference |B - A|</translation>
    </message>
    <message>
        <source>picco di A</source>
        <translation>peak of A</translation>
    </message>
    <message>
        <source>picco di B</source>
        <translation>peak of B</translation>
    </message>
    <message>
        <source>ritardo di B rispetto ad A</source>
        <translation>lag of B behind A</translation>
    </message>
    <message>
        <source>%1 passi = %2 ms (correlazione %3)</source>
        <translation>%1 steps = %2 ms (correlation %3)</translation>
    </message>
    <message>
        <source>arrivo del primo fronte in A</source>
        <translation>arrival of the first front in A</translation>
    </message>
    <message>
        <source>arrivo del primo fronte in B</source>
        <translation>arrival of the first front in B</translation>
    </message>
    <message>
        <source>Confronta una traccia di pressione di un file dei risultati con la stessa traccia di un altro file dei risultati o con tracce misurate (CSV con una colonna del tempo e colonne di pressione, separate da virgola o da punto e virgola).</source>
        <translation>Compares a pressure trace of a result file with the same trace of another result file or with measured traces (CSV with a time column and pressure columns, separated by commas or semicolons).</translation>
    </message>
    <message>
        <source>file dei risultati di riferimento (.cnd)</source>
        <translation>reference result file (.cnd)</translation>
    </message>
    <message>
        <source>secondo file dei risultati, o file di misure (.csv)</source>
        <translation>second result file, or file of measurements (.csv)</translation>
    </message>
    <message>
        <source>B.cnd|MISURE.csv</source>
        <translation>B.cnd|MEASURED.csv</translation>
    </message>
    <message>
        <source>traccia del sensore 1 o 2 (predefinito 1)</source>
        <translation>trace of sensor 1 or 2 (default 1)</translation>
    </message>
    <message>
        <source>traccia della pressione alla posizione MM [mm] dalla valvola</source>
        <translation>trace of the pressure at position MM [mm] from the valve</translation>
    </message>
    <message>
        <source>misure: la sola colonna di pressione NOME (predefinito: tutte)</source>
        <translation>measurements: only the pressure column NAME (default: all)</translation>
    </message>
    <message>
        <source>misure: unità del tempo, se l&apos;intestazione non la dice</source>
        <translation>measurements: time unit, when the header does not state it</translation>
    </message>
    <message>
        <source>misure: unità di pressione, se l&apos;intestazione non la dice</source>
        <translation>measurements: pressure unit, when the header does not state it</translation>
    </message>
    <message>
        <source>unità del tempo &quot;%1&quot; sconosciuta: ammesse s e ms.</source>
        <translation>unknown time unit &quot;%1&quot;: s and ms are accepted.</translation>
    </message>
    <message>
        <source>unità di pressione &quot;%1&quot; sconosciuta: ammesse atm, bar, kPa e Pa.</source>
        <translation>unknown pressure unit &quot;%1&quot;: atm, bar, kPa and Pa are accepted.</translation>
    </message>
    <message>
        <source>%1, colonna %2</source>
        <translation>%1, column %2</translation>
    </message>
    <message>
        <source>abbinamento</source>
        <translation>pairing</translation>
    </message>
    <message>
        <source>scarto quadratico senza ritardo</source>
        <translation>RMS difference without the lag</translation>
    </message>
    <message>
        <source>%1 (ritardo tolto, su %2 campioni di A)</source>
        <translation>%1 (lag removed, over %2 samples of A)</translation>
    </message>
    <message>
        <source>ritardo a frazione di passo</source>
        <translation>lag to a fraction of a step</translation>
    </message>
    <message>
        <source>%1 passi = %2 ms (interpolazione parabolica del picco)</source>
        <translation>%1 steps = %2 ms (parabolic interpolation of the peak)</translation>
    </message>
    <message>
        <source>misure: pressioni relative, a cui si aggiunge la pressione di riferimento (--riferimento)</source>
        <translation>measurements: gauge pressures, to which the reference pressure is added (--riferimento)</translation>
    </message>
    <message>
        <source>misure: pressione assoluta a cui sono riferite le pressioni relative, con la sua unità: 100kPa, 1.013bar, 1atm, 98000Pa (predefinito 101.325kPa)</source>
        <translation>measurements: absolute pressure the gauge pressures are relative to, with its unit: 100kPa, 1.013bar, 1atm, 98000Pa (default 101.325kPa)</translation>
    </message>
    <message>
        <source>PRESSIONE</source>
        <translation>PRESSURE</translation>
    </message>
    <message>
        <source>--riferimento: la pressione &quot;%1&quot; non è ammessa: scrivere un numero maggiore di zero e la sua unità (Pa, kPa, bar o atm), per esempio 100kPa.</source>
        <translation>--riferimento: the pressure &quot;%1&quot; is not accepted: write a number greater than zero and its unit (Pa, kPa, bar or atm), for example 100kPa.</translation>
    </message>
    <message>
        <source>--riferimento vale solo per pressioni relative (--relativa).</source>
        <translation>--riferimento applies only to gauge pressures (--relativa).</translation>
    </message>
    <message>
        <source>--colonna, --unita-tempo, --unita-pressione, --relativa e --riferimento valgono solo per un file di misure (.csv).</source>
        <translation>--colonna, --unita-tempo, --unita-pressione, --relativa and --riferimento apply only to a file of measurements (.csv).</translation>
    </message>
    <message>
        <source>colonna &quot;%1&quot;</source>
        <translation>column &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 con la pressione a %2 mm (--posizione)</source>
        <translation>%1 with the pressure at %2 mm (--posizione)</translation>
    </message>
    <message>
        <source>%1 con il sensore %2 (--sensore)</source>
        <translation>%1 with sensor %2 (--sensore)</translation>
    </message>
    <message>
        <source>%1 con il sensore %2 (dal nome della colonna)</source>
        <translation>%1 with sensor %2 (from the column&apos;s name)</translation>
    </message>
    <message>
        <source>%1 con il sensore 1 (il nome non indica un sensore)</source>
        <translation>%1 with sensor 1 (the name points to no sensor)</translation>
    </message>
    <message>
        <source>nota: %1</source>
        <translation>note: %1</translation>
    </message>
    <message>
        <source>1 oppure 2</source>
        <translation>1 or 2</translation>
    </message>
    <message>
        <source>il condotto NOME dei risultati di un sistema, in A e in B (predefinito il primo)</source>
        <translation>the duct NAME of a system&apos;s results, in A and in B (default the first)</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
</context>
<context>
    <name>condotto-export</name>
    <message>
        <source>Esporta in tabelle CSV (separatore virgola, punto decimale, tempi in ms, posizioni in mm) ciò che un file dei risultati contiene.</source>
        <translation>Exports what a result file holds as CSV tables (comma separator, decimal point, times in ms, positions in mm).</translation>
    </message>
    <message>
        <source>file dei risultati da leggere (.cnd)</source>
        <translation>result file to read (.cnd)</translation>
    </message>
    <message>
        <source>scrive le tracce nel tempo: plenum, sensori e sonde</source>
        <translation>writes the time traces: plenum, sensors and probes</translation>
    </message>
    <message>
        <source>scrive il profilo lungo il condotto di ogni grandezza al record più vicino a T_MS [ms]</source>
        <translation>writes the profile along the duct of every quantity at the record nearest to T_MS [ms]</translation>
    </message>
    <message>
        <source>scrive l&apos;intero campo posizione-tempo, una riga per mesh e passo</source>
        <translation>writes the whole position-time field, one row per mesh and step</translation>
    </message>
    <message>
        <source>aggiunge alle tracce la pressione alla posizione MM [mm] (ripetibile)</source>
        <translation>adds the pressure at position MM [mm] to the traces (repeatable)</translation>
    </message>
    <message>
        <source>il tempo &quot;%1&quot; di --profilo non è un numero (ms, punto decimale).</source>
        <translation>the time &quot;%1&quot; of --profilo is not a number (ms, decimal point).</translation>
    </message>
    <message>
        <source>--sonda vale solo con --tracce.</source>
        <translation>--sonda applies only with --tracce.</translation>
    </message>
    <message>
        <source>profilo al record %1, t = %2 ms</source>
        <translation>profile at record %1, t = %2 ms</translation>
    </message>
    <message>
        <source>il file &quot;%1&quot; termina dentro un record: esportati i %2 record completi.</source>
        <translation>the file &quot;%1&quot; ends inside a record: the %2 complete records were exported.</translation>
    </message>
    <message>
        <source>grandezza &quot;%1&quot; sconosciuta: pressione, temperatura, velocita, mach o purezza.</source>
        <translation>unknown quantity &quot;%1&quot;: pressione (pressure), temperatura (temperature), velocita (velocity), mach or purezza (purity).</translation>
    </message>
    <message>
        <source>vista &quot;%1&quot; sconosciuta per --immagine: tempo, condotto o mappa.</source>
        <translation>unknown view &quot;%1&quot; for --immagine: tempo (time chart), condotto (duct chart) or mappa (map).</translation>
    </message>
    <message>
        <source>salva l&apos;immagine di una vista (tempo, condotto o mappa) in PNG, SVG o PDF secondo l&apos;estensione</source>
        <translation>saves the picture of a view (tempo: time chart, condotto: duct chart, mappa: map) as PNG, SVG or PDF by the extension</translation>
    </message>
    <message>
        <source>VISTA OUT</source>
        <translation>VIEW OUT</translation>
    </message>
    <message>
        <source>istante [ms] del grafico del condotto e della mappa (il record più vicino; predefinito l&apos;ultimo)</source>
        <translation>instant [ms] of the duct chart and of the map (the nearest record; default the last)</translation>
    </message>
    <message>
        <source>grandezza del grafico del condotto e della mappa: pressione, temperatura, velocita, mach, purezza</source>
        <translation>quantity of the duct chart and of the map: pressione, temperatura, velocita, mach, purezza</translation>
    </message>
    <message>
        <source>con --animazione, un fotogramma ogni N record (predefinito 1)</source>
        <translation>with --animazione, one frame every N records (default 1)</translation>
    </message>
    <message>
        <source>il tempo &quot;%1&quot; di --tempo non è un numero (ms, punto decimale).</source>
        <translation>the time &quot;%1&quot; of --tempo is not a number (ms, decimal point).</translation>
    </message>
    <message>
        <source>--tempo e --grandezza valgono solo con --immagine o --animazione.</source>
        <translation>--tempo and --grandezza apply only with --immagine or --animazione.</translation>
    </message>
    <message>
        <source>le immagini (--immagine, --animazione) richiedono la versione costruita con la finestra (CONDOTTO_WINDOW).</source>
        <translation>pictures (--immagine, --animazione) need the build with the window (CONDOTTO_WINDOW).</translation>
    </message>
    <message>
        <source>%1 fotogramma scritto in %2; il video (MP4) con: %3</source>
        <translation>%1 frame written to %2; the video (MP4) with: %3</translation>
    </message>
    <message>
        <source>%1 fotogrammi scritti in %2; il video (MP4) con: %3</source>
        <translation>%1 frames written to %2; the video (MP4) with: %3</translation>
    </message>
    <message>
        <source>video di %1 fotogramma (%2 al secondo) scritto in %3</source>
        <translation>video of %1 frame (%2 per second) written to %3</translation>
    </message>
    <message>
        <source>video di %1 fotogrammi (%2 al secondo) scritto in %3</source>
        <translation>video of %1 frames (%2 per second) written to %3</translation>
    </message>
    <message>
        <source>ffmpeg non trovato: %1 fotogramma scritto in %2; il video con: %3</source>
        <translation>ffmpeg not found: %1 frame written to %2; the video with: %3</translation>
    </message>
    <message>
        <source>ffmpeg non trovato: %1 fotogrammi scritti in %2; il video con: %3</source>
        <translation>ffmpeg not found: %1 frames written to %2; the video with: %3</translation>
    </message>
    <message>
        <source>scrive l&apos;animazione del condotto, un PNG per record: DIR/frame_00001.png, ...; con un nome che termina in .mp4 il video, attraverso ffmpeg</source>
        <translation>writes the duct animation, one PNG per record: DIR/frame_00001.png, ...; with a name ending in .mp4 the video, through ffmpeg</translation>
    </message>
    <message>
        <source>forma delle tabelle CSV: rfc (virgole, punto decimale; predefinita) o it (punti e virgola, virgola decimale, per un foglio di calcolo italiano)</source>
        <translation>form of the CSV tables: rfc (commas, decimal point; the default) or it (semicolons, decimal comma, for an Italian spreadsheet)</translation>
    </message>
    <message>
        <source>dialetto &quot;%1&quot; sconosciuto per --dialetto: rfc o it.</source>
        <translation>unknown dialect &quot;%1&quot; for --dialetto: rfc or it.</translation>
    </message>
    <message>
        <source>Formato d&apos;immagine non riconosciuto in &quot;%1&quot;: usare l&apos;estensione .png, .svg o .pdf.</source>
        <translation>Unknown image format in &quot;%1&quot;: use the extension .png, .svg or .pdf.</translation>
    </message>
    <message>
        <source>spettro (risoluzione %1 Hz), picchi: %2</source>
        <translation>spectrum (resolution %1 Hz), peaks: %2</translation>
    </message>
    <message>
        <source>risonanze a un quarto d&apos;onda (a = %1 m/s): %2 Hz</source>
        <translation>quarter-wave resonances (a = %1 m/s): %2 Hz</translation>
    </message>
    <message>
        <source>scrive lo spettro d&apos;ampiezza (finestra di Hann) della traccia di sensore1, sensore2 o della pressione alla posizione MM [mm]; i picchi su stderr</source>
        <translation>writes the amplitude spectrum (Hann window) of the trace of sensore1, sensore2 or of the pressure at position MM [mm]; the peaks on stderr</translation>
    </message>
    <message>
        <source>TRACCIA OUT.csv</source>
        <translation>TRACE OUT.csv</translation>
    </message>
    <message>
        <source>traccia &quot;%1&quot; sconosciuta per --spettro: sensore1, sensore2 o una posizione in mm.</source>
        <translation>unknown trace &quot;%1&quot; for --spettro: sensore1, sensore2 or a position in mm.</translation>
    </message>
    <message>
        <source>nessuna uscita richiesta: indicare --tracce, --profilo, --campo, --spettro, --immagine o --animazione.</source>
        <translation>no output requested: give --tracce, --profilo, --campo, --spettro, --immagine or --animazione.</translation>
    </message>
    <message>
        <source>il condotto NOME dei risultati di un sistema (predefinito il primo)</source>
        <translation>the duct NAME of a system&apos;s results (default the first)</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
</context>
<context>
    <name>condotto-ottimizza</name>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>--varia &quot;%1&quot;: si scrive CHIAVE=MIN:MAX oppure CHIAVE=MIN:MAX@PARTENZA, per esempio length_mm=2000:8000.</source>
        <translation>--varia &quot;%1&quot;: write KEY=MIN:MAX or KEY=MIN:MAX@START, for example length_mm=2000:8000.</translation>
    </message>
    <message>
        <source>valutazione %1/%2, migliore %3 %4 (%5), %6</source>
        <translation>evaluation %1/%2, best %3 %4 (%5), %6</translation>
    </message>
    <message>
        <source>Cerca gli ingressi che rispondono a una domanda di progetto: varia da 1 a 6 ingressi entro i loro limiti (--varia) per rendere minimo o massimo un obiettivo del calcolo (--obiettivo) o per portarlo a un valore (--bersaglio); con --calibra adatta gli ingressi del modello e il ritardo a tracce misurate. Ogni valutazione va nel riepilogo (--riepilogo). Obiettivi: picco, minimo, valore,t=MS, arrivo, aspirazione, massa, scarto, scarto_max, con sensore=1|2 o x=MM, da=MS, a=MS; più termini si sommano con pesi: 0.5*picco + 2*massa.</source>
        <translation>Finds the inputs that answer a design question: varies 1 to 6 inputs within their bounds (--varia) to minimise or maximise an objective of the run (--obiettivo) or to bring it to a value (--bersaglio); with --calibra it fits the model&apos;s inputs and the time shift to measured traces. Every evaluation goes to the summary (--riepilogo). Objectives: picco (peak), minimo (minimum), valore,t=MS (value at a time), arrivo (arrival of the first front), aspirazione (reflected suction), massa (mass through the valve), scarto (RMS difference to measurements), scarto_max (largest difference), with sensore=1|2 or x=MM, da=MS (from), a=MS (to); several terms add up with weights: 0.5*picco + 2*massa.</translation>
    </message>
    <message>
        <source>un ingresso da variare con i suoi limiti nella sua unità, CHIAVE=MIN:MAX o CHIAVE=MIN:MAX@PARTENZA (ripetibile, fino a 6); con --calibra anche shift_ms=MIN:MAX, il ritardo delle misure</source>
        <translation>an input to vary with its bounds in its unit, KEY=MIN:MAX or KEY=MIN:MAX@START (repeatable, up to 6); with --calibra also shift_ms=MIN:MAX, the time shift of the measurements</translation>
    </message>
    <message>
        <source>l&apos;obiettivo del calcolo, per esempio &quot;picco,sensore=2&quot; o &quot;aspirazione,sensore=1&quot; (predefinito: picco del sensore 1)</source>
        <translation>the objective of the run, for example &quot;picco,sensore=2&quot; or &quot;aspirazione,sensore=1&quot; (default: the peak at sensor 1)</translation>
    </message>
    <message>
        <source>OBIETTIVO</source>
        <translation>OBJECTIVE</translation>
    </message>
    <message>
        <source>rende massimo l&apos;obiettivo</source>
        <translation>maximises the objective</translation>
    </message>
    <message>
        <source>rende minimo l&apos;obiettivo (predefinito)</source>
        <translation>minimises the objective (default)</translation>
    </message>
    <message>
        <source>porta l&apos;obiettivo a questo valore, nella sua unità (atm, ms, kg)</source>
        <translation>brings the objective to this value, in its unit (atm, ms, kg)</translation>
    </message>
    <message>
        <source>VALORE</source>
        <translation>VALUE</translation>
    </message>
    <message>
        <source>con --bersaglio, lo scarto dal bersaglio che basta (predefinito 0.1 % del bersaglio, per un tempo almeno mezzo passo)</source>
        <translation>with --bersaglio, the distance from the target that is enough (default 0.1 % of the target, for a time at least half a step)</translation>
    </message>
    <message>
        <source>bobyqa (locale, predefinito), cobyla (locale), direct (globale), multistart (globale, in parallelo)</source>
        <translation>bobyqa (local, default), cobyla (local), direct (global), multistart (global, in parallel)</translation>
    </message>
    <message>
        <source>calcoli al più (predefinito 40; 60 con --calibra)</source>
        <translation>runs at most (default 40; 60 with --calibra)</translation>
    </message>
    <message>
        <source>con multistart, le ricerche locali dopo il primo campione (predefinito 4)</source>
        <translation>with multistart, the local searches after the first sample (default 4)</translation>
    </message>
    <message>
        <source>calcoli in parallelo con multistart e per l&apos;incertezza della calibrazione, da 1 a %1 (predefinito, o 0: uno per CPU)</source>
        <translation>runs in parallel with multistart and for the uncertainty of a calibration, from 1 to %1 (default, or 0: one per CPU)</translation>
    </message>
    <message>
        <source>file CSV di tutte le valutazioni: ingressi, obiettivo, stato (scritto anche dopo un errore o Ctrl-C)</source>
        <translation>CSV file of every evaluation: inputs, objective, status (written after an error or Ctrl-C as well)</translation>
    </message>
    <message>
        <source>scrive il file dei risultati del calcolo migliore, e accanto i suoi ingressi (.json)</source>
        <translation>writes the result file of the best run, and its inputs beside it (.json)</translation>
    </message>
    <message>
        <source>tracce misurate (CSV) per gli obiettivi scarto e scarto_max</source>
        <translation>measured traces (CSV) for the objectives scarto and scarto_max</translation>
    </message>
    <message>
        <source>calibrazione: adatta gli ingressi di --varia alle tracce misurate (CSV), ciascuna confrontata con il sensore che il nome della colonna indica</source>
        <translation>calibration: fits the inputs of --varia to the measured traces (CSV), each compared with the sensor its column&apos;s name points to</translation>
    </message>
    <message>
        <source>con --misure, il ritardo delle misure rispetto al calcolo: MS, oppure MIN:MAX per adattarlo (predefinito 0)</source>
        <translation>with --misure, the delay of the measurements against the run: MS, or MIN:MAX to fit it (default 0)</translation>
    </message>
    <message>
        <source>insieme di ingressi (JSON) da cui partono i valori fissi</source>
        <translation>input set (JSON) that the fixed values start from</translation>
    </message>
    <message>
        <source>%1%2, valore fisso (predefinito %3)</source>
        <translation>%1%2, fixed value (default %3)</translation>
    </message>
    <message>
        <source>Ingressi fissi</source>
        <translation>Fixed inputs</translation>
    </message>
    <message>
        <source>Manca --varia: indicare almeno un ingresso da variare, per esempio --varia length_mm=2000:8000.</source>
        <translation>--varia is missing: give at least one input to vary, for example --varia length_mm=2000:8000.</translation>
    </message>
    <message>
        <source>--metodo &quot;%1&quot; sconosciuto: ammessi bobyqa, cobyla, direct e multistart.</source>
        <translation>--metodo &quot;%1&quot; unknown: bobyqa, cobyla, direct and multistart are accepted.</translation>
    </message>
    <message>
        <source>un numero intero da 2 a 1000000</source>
        <translation>a whole number from 2 to 1000000</translation>
    </message>
    <message>
        <source>un numero intero da 1 a 1000</source>
        <translation>a whole number from 1 to 1000</translation>
    </message>
    <message>
        <source>--tolleranza vale solo con --bersaglio.</source>
        <translation>--tolleranza applies only with --bersaglio.</translation>
    </message>
    <message>
        <source>--tolleranza: ammessi i valori maggiori di 0.</source>
        <translation>--tolleranza: values greater than 0 are accepted.</translation>
    </message>
    <message>
        <source>--colonna, --unita-tempo, --unita-pressione, --relativa, --riferimento e --ritardo valgono solo con --misure o --calibra.</source>
        <translation>--colonna, --unita-tempo, --unita-pressione, --relativa, --riferimento and --ritardo apply only with --misure or --calibra.</translation>
    </message>
    <message>
        <source>Con --calibra l&apos;obiettivo è lo scarto quadratico dalle misure: --obiettivo, --massimizza e --bersaglio non valgono.</source>
        <translation>With --calibra the objective is the RMS difference to the measurements: --obiettivo, --massimizza and --bersaglio do not apply.</translation>
    </message>
    <message>
        <source>Con --calibra il ritardo si adatta con --varia shift_ms=MIN:MAX.</source>
        <translation>With --calibra the time shift is fitted with --varia shift_ms=MIN:MAX.</translation>
    </message>
    <message>
        <source>Gli obiettivi scarto e scarto_max vogliono le misure: --misure MISURE.csv.</source>
        <translation>The objectives scarto and scarto_max need the measurements: --misure MEASURED.csv.</translation>
    </message>
    <message>
        <source>--misure vale solo per gli obiettivi scarto e scarto_max.</source>
        <translation>--misure applies only to the objectives scarto and scarto_max.</translation>
    </message>
    <message>
        <source>--ritardo MIN:MAX: il primo deve essere minore del secondo.</source>
        <translation>--ritardo MIN:MAX: the first must be less than the second.</translation>
    </message>
    <message>
        <source>metodo</source>
        <translation>method</translation>
    </message>
    <message>
        <source>valutazioni</source>
        <translation>evaluations</translation>
    </message>
    <message>
        <source>%1 (%2 non riuscite), %3 s</source>
        <translation>%1 (%2 failed), %3 s</translation>
    </message>
    <message>
        <source>nessuna valutazione ha dato un valore dell&apos;obiettivo: controllare i limiti e il riepilogo.</source>
        <translation>no evaluation gave a value of the objective: check the bounds and the summary.</translation>
    </message>
    <message>
        <source>scarto quadratico medio</source>
        <translation>RMS difference</translation>
    </message>
    <message>
        <source>%1 atm = %2 kPa su %3 campioni</source>
        <translation>%1 atm = %2 kPa over %3 samples</translation>
    </message>
    <message>
        <source>obiettivo</source>
        <translation>objective</translation>
    </message>
    <message>
        <source>ritardo delle misure</source>
        <translation>delay of the measurements</translation>
    </message>
    <message>
        <source>bersaglio %1 %2 non raggiunto entro i limiti: il valore più vicino è %3 %2, dato dagli ingressi qui sopra.</source>
        <translation>target %1 %2 not reached within the bounds: the closest value is %3 %2, given by the inputs above.</translation>
    </message>
    <message>
        <source>calcolo migliore</source>
        <translation>best run</translation>
    </message>
    <message>
        <source>interrotto dopo %1 valutazioni: il migliore finora è qui sopra.</source>
        <translation>stopped after %1 evaluations: the best so far is above.</translation>
    </message>
    <message>
        <source>CHIAVE=LIMITI</source>
        <translation>KEY=BOUNDS</translation>
    </message>
    <message>
        <source>MS|LIMITI</source>
        <translation>MS|BOUNDS</translation>
    </message>
</context>
<context>
    <name>condotto-run</name>
    <message>
        <source>LITRI</source>
        <translation>LITRES</translation>
    </message>
    <message>
        <source>[litri]</source>
        <translation>[litres]</translation>
    </message>
    <message>
        <source>riga di comando non valida (%1).</source>
        <translation>invalid command line (%1).</translation>
    </message>
    <message>
        <source>%1 avvisi acustici</source>
        <translation>%1 audible warnings</translation>
    </message>
    <message>
        <source>verifiche:</source>
        <translation>checks:</translation>
    </message>
    <message>
        <source>non verificabile</source>
        <translation>not checkable</translation>
    </message>
    <message>
        <source>superata</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>NON SUPERATA</source>
        <translation>FAILED</translation>
    </message>
    <message>
        <source>%1: %2 (tolleranza %3) %4; %5</source>
        <translation>%1: %2 (tolerance %3) %4; %5</translation>
    </message>
    <message>
        <source>Simula la propagazione di onde di pressione lungo un condotto collegato a un plenum attraverso una valvola, e scrive la storia del calcolo nel file dei risultati. Le pressioni sono rapporti a 101325 Pa, in atm.</source>
        <translation>Simulates the propagation of pressure waves along a duct connected to a plenum through a valve, and writes the history of the computation to the result file. Pressures are ratios to 101325 Pa, in atm.</translation>
    </message>
    <message>
        <source>%1 %2 (predefinito %3)</source>
        <translation>%1 %2 (default %3)</translation>
    </message>
    <message>
        <source>composizione del gas: aria o scarico (predefinito aria)</source>
        <translation>gas composition: aria (air) or scarico (exhaust gas) (default aria)</translation>
    </message>
    <message>
        <source>file dei risultati (predefinito condotto.cnd)</source>
        <translation>result file (default condotto.cnd)</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>legge gli ingressi dal file JSON; le opzioni indicate sulla riga di comando prevalgono</source>
        <translation>reads the inputs from the JSON file; options given on the command line take precedence</translation>
    </message>
    <message>
        <source>scrive tracce.csv, profilo.csv (ultimo record) e campo.csv nella cartella DIR</source>
        <translation>writes tracce.csv (traces), profilo.csv (profile at the last record) and campo.csv (field) to the folder DIR</translation>
    </message>
    <message>
        <source>stampa le verifiche fisiche del calcolo (bilanci, flusso critico, urto)</source>
        <translation>prints the physics checks of the computation (balances, choked flow, shock)</translation>
    </message>
    <message>
        <source>%1: il valore &quot;%2&quot; non è un numero valido. Scrivere un numero con il punto come separatore decimale, per esempio 0.912 oppure 1.5E-3.</source>
        <translation>%1: the value &quot;%2&quot; is not a valid number. Write a number with a point as decimal separator, for example 0.912 or 1.5E-3.</translation>
    </message>
    <message>
        <source>--gas: il gas &quot;%1&quot; non è ammesso: scegliere aria o scarico.</source>
        <translation>--gas: the gas &quot;%1&quot; is not accepted: choose aria (air) or scarico (exhaust gas).</translation>
    </message>
    <message>
        <source>--file: il nome del file dei risultati è vuoto.</source>
        <translation>--file: the name of the result file is empty.</translation>
    </message>
    <message>
        <source>%1 record scritti in %2, </source>
        <translation>%1 records written to %2, </translation>
    </message>
    <message>
        <source>%1 passi calcolati, %2 non sostituito, </source>
        <translation>%1 steps computed, %2 not replaced, </translation>
    </message>
    <message>
        <source>%1 mesh, %2, plenum finale %3 atm e %4 K, %5 s</source>
        <translation>%1 meshes, %2, final plenum %3 atm and %4 K, %5 s</translation>
    </message>
    <message>
        <source>, calcolo interrotto</source>
        <translation>, computation stopped</translation>
    </message>
    <message>
        <source>%1, %2 s</source>
        <translation>%1, %2 s</translation>
    </message>
    <message>
        <source>%1 avviso acustico</source>
        <translation>%1 audible warning</translation>
    </message>
    <message>
        <source>%1 record scritto in %2, </source>
        <translation>%1 record written to %2, </translation>
    </message>
    <message>
        <source>%1 passo calcolato, %2 non sostituito, </source>
        <translation>%1 step computed, %2 not replaced, </translation>
    </message>
    <message>
        <source>picchi per ciclo [atm], sensore 1: %1; sensore 2: %2</source>
        <translation>peaks per cycle [atm], sensor 1: %1; sensor 2: %2</translation>
    </message>
    <message>
        <source>secondo il modello</source>
        <translation>from the model</translation>
    </message>
    <message>
        <source>NUMERO</source>
        <translation>NUMBER</translation>
    </message>
    <message>
        <source>Modello</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>forma del condotto: punti posizione:diametro in mm dalla valvola fino alla lunghezza, separati da virgole; due punti alla stessa posizione fanno un gradino (predefinito: un solo diametro)</source>
        <translation>duct shape: points position:diameter in mm from the valve to the length, separated by commas; two points at one position make a step (default: one diameter)</translation>
    </message>
    <message>
        <source>curva di alzata della valvola da un file CSV: tempo in ms e apertura da 0 a 1 (predefinito: la legge della valvola a passi)</source>
        <translation>valve lift curve from a CSV file: time in ms and opening from 0 to 1 (default: the valve&apos;s schedule of steps)</translation>
    </message>
    <message>
        <source>--forma: &quot;%1&quot; non è una lista di punti posizione:diametro in mm, per esempio 0:25,2500:25,2500:35,5000:35.</source>
        <translation>--forma: &quot;%1&quot; is not a list of points position:diameter in mm, for example 0:25,2500:25,2500:35,5000:35.</translation>
    </message>
    <message>
        <source>forma delle tabelle CSV: rfc (virgole, punto decimale; predefinita) o it (punti e virgola, virgola decimale, per un foglio di calcolo italiano)</source>
        <translation>form of the CSV tables: rfc (commas, decimal point; the default) or it (semicolons, decimal comma, for an Italian spreadsheet)</translation>
    </message>
    <message>
        <source>dialetto &quot;%1&quot; sconosciuto per --dialetto: rfc o it.</source>
        <translation>unknown dialect &quot;%1&quot; for --dialetto: rfc or it.</translation>
    </message>
    <message>
        <source>%1 come tabella contro l&apos;apertura della valvola: punti apertura:coefficiente, aperture da 0 a 1 crescenti, separati da virgole, lineare fra i punti (al posto di %2)</source>
        <translation>%1 as a table against the valve&apos;s open fraction: points fraction:coefficient, fractions from 0 to 1 rising, separated by commas, linear between the points (in place of %2)</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; non è una lista di punti apertura:coefficiente, per esempio 0:0.6,0.5:0.75,1:0.8.</source>
        <translation>%1: &quot;%2&quot; is not a list of points fraction:coefficient, for example 0:0.6,0.5:0.75,1:0.8.</translation>
    </message>
    <message>
        <source>%1 (predefinito %2)</source>
        <translation>%1 (default %2)</translation>
    </message>
    <message>
        <source>PUNTI</source>
        <translation>POINTS</translation>
    </message>
    <message>
        <source>stampa la tabella di tutti gli ingressi (chiave, opzione, nome, unità, predefinito, valori ammessi) in markdown ed esce</source>
        <translation>prints the table of every input (key, option, name, unit, default, accepted values) in markdown and exits</translation>
    </message>
    <message>
        <source>%1: il valore è vuoto; indicare %2 oppure omettere l&apos;opzione per il valore predefinito.</source>
        <translation>%1: the value is empty; give the %2 or leave the option out for the default.</translation>
    </message>
    <message>
        <source>Impossibile creare la cartella &quot;%1&quot; per le tabelle CSV: %2.</source>
        <translation>Cannot create the folder &quot;%1&quot; for the CSV tables: %2.</translation>
    </message>
    <message>
        <source>file dei risultati scritti: cnd (il file di testo), nc (il file NetCDF completo, con lo stesso nome ed estensione .nc) o entrambi (predefinito)</source>
        <translation>result files written: cnd (the text file), nc (the full NetCDF file, of the same name with the extension .nc) or entrambi, both (default)</translation>
    </message>
    <message>
        <source>comprime il file NetCDF (deflate dopo shuffle, a blocchi di record)</source>
        <translation>compresses the NetCDF file (deflate after shuffle, in blocks of records)</translation>
    </message>
    <message>
        <source>--formato: &quot;%1&quot; non è un formato: scegliere cnd, nc o entrambi.</source>
        <translation>--formato: &quot;%1&quot; is not a format: choose cnd, nc or entrambi.</translation>
    </message>
    <message>
        <source>%1 e %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>scrive il file dei risultati nello stesso thread del calcolo (predefinito: in un secondo thread, mentre il calcolo prosegue, quando il processo ha più di una CPU)</source>
        <translation>writes the result file in the thread of the computation (default: in a second thread, while the computation goes on, when the process has more than one CPU)</translation>
    </message>
    <message>
        <source>thread tra cui ogni passo divide le mesh del condotto, da 1 a 3, con gli stessi risultati (predefinito, o 0: 2 o 3 per un condotto di almeno %1 mesh quando la macchina ha CPU libere, altrimenti 1)</source>
        <translation>threads among which each step divides the duct&apos;s meshes, 1 to 3, with the same results (default, or 0: 2 or 3 for a duct of at least %1 meshes when the machine has idle CPUs, otherwise 1)</translation>
    </message>
    <message>
        <source>%1: vale per un condotto solo; in un sistema (un insieme di ingressi con &quot;ducts&quot;) il valore si indica nel suo condotto, estremità o plenum.</source>
        <translation>%1: is for a single duct; in a system (an input set with &quot;ducts&quot;) the value is given in its duct, end or plenum.</translation>
    </message>
    <message>
        <source>file dei condotti: %1</source>
        <translation>files of the ducts: %1</translation>
    </message>
</context>
<context>
    <name>condotto-sweep</name>
    <message>
        <source>Esegue molti calcoli in parallelo: ogni ingresso è un valore (25), un elenco (1000,2000,5000) o un intervallo inizio:fine:passo (1:5:0.5, valori arrotondati ai decimali scritti); i casi sono il prodotto degli ingressi nell&apos;ordine di questo aiuto, l&apos;ultimo che varia più in fretta. Scrive una riga di riepilogo per caso.</source>
        <translation>Runs many computations in parallel: every input is a value (25), a list (1000,2000,5000) or a range start:end:step (1:5:0.5, values rounded to the decimals written); the cases are the product of the inputs in the order of this help, the last one varying fastest. Writes one summary row per case.</translation>
    </message>
    <message>
        <source>composizione del gas: aria, scarico o aria,scarico (predefinito aria)</source>
        <translation>gas composition: aria (air), scarico (exhaust gas) or aria,scarico (default aria)</translation>
    </message>
    <message>
        <source>insieme di ingressi (JSON) da cui partono i valori che la riga di comando non dà</source>
        <translation>input set (JSON) that gives the values the command line does not give</translation>
    </message>
    <message>
        <source>file CSV del riepilogo, una riga per caso (predefinito: sull&apos;uscita standard)</source>
        <translation>CSV file of the summary, one row per case (default: standard output)</translation>
    </message>
    <message>
        <source>cartella in cui salvare il file dei risultati e gli ingressi di ogni caso (caso_00001.cnd, caso_00001.json, ...)</source>
        <translation>folder where the result file and the inputs of every case are saved (caso_00001.cnd, caso_00001.json, ...)</translation>
    </message>
    <message>
        <source>CARTELLA</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>Con --casi l&apos;opzione della chiave %1 ammette un solo valore.</source>
        <translation>With --casi the option of the key %1 accepts a single value.</translation>
    </message>
    <message>
        <source>Con --casi l&apos;opzione --gas ammette un solo gas.</source>
        <translation>With --casi the option --gas accepts a single gas.</translation>
    </message>
    <message>
        <source>nessun caso da calcolare.</source>
        <translation>no case to compute.</translation>
    </message>
    <message>
        <source>interrotto, %1 casi su %2 calcolati.</source>
        <translation>stopped, %1 of %2 cases computed.</translation>
    </message>
    <message>
        <source>%1/%2 casi, %3 fallito, tempo rimanente %4</source>
        <translation>%1/%2 cases, %3 failed, time left %4</translation>
    </message>
    <message>
        <source>%1/%2 casi, %3 falliti, tempo rimanente %4</source>
        <translation>%1/%2 cases, %3 failed, time left %4</translation>
    </message>
    <message>
        <source>%1/%2 casi, %3 fallito, %4</source>
        <translation>%1/%2 cases, %3 failed, %4</translation>
    </message>
    <message>
        <source>%1/%2 casi, %3 falliti, %4</source>
        <translation>%1/%2 cases, %3 failed, %4</translation>
    </message>
    <message>
        <source>calcoli in parallelo, da 1 a %1 (predefinito, o 0: uno per CPU che il processo può usare)</source>
        <translation>computations in parallel, from 1 to %1 (default, or 0: one per CPU the process may use)</translation>
    </message>
    <message>
        <source>un numero intero da 0 (uno per CPU che il processo può usare) a %1</source>
        <translation>a whole number from 0 (one per CPU the process may use) to %1</translation>
    </message>
    <message>
        <source>interrotto, %1 caso su %2 calcolato.</source>
        <translation>stopped, %1 case of %2 computed.</translation>
    </message>
    <message>
        <source>con --salva, sostituisce i risultati che la cartella contiene già</source>
        <translation>with --salva, replaces the results the folder already holds</translation>
    </message>
    <message>
        <source>forma del riepilogo: rfc (virgole, punto decimale; predefinita) o it (punti e virgola, virgola decimale, per un foglio di calcolo italiano)</source>
        <translation>form of the summary: rfc (commas, decimal point; the default) or it (semicolons, decimal comma, for an Italian spreadsheet)</translation>
    </message>
    <message>
        <source>dialetto &quot;%1&quot; sconosciuto per --dialetto: rfc o it.</source>
        <translation>unknown dialect &quot;%1&quot; for --dialetto: rfc or it.</translation>
    </message>
    <message>
        <source>%1%2: valore, elenco o intervallo (predefinito %3)</source>
        <translation>%1%2: value, list or range (default %3)</translation>
    </message>
    <message>
        <source>VALORI</source>
        <translation>VALUES</translation>
    </message>
    <message>
        <source>file CSV dei casi, uno per riga, con le chiavi degli ingressi come colonne (quelle delle opzioni qui sopra e gas, ciascuna facoltativa)</source>
        <translation>CSV file of the cases, one a row, with the keys of the inputs as columns (those of the options above and gas, each optional)</translation>
    </message>
    <message>
        <source>aggiunge al riepilogo la colonna di un obiettivo di ogni caso, come lo scrive condotto-ottimizza (&quot;picco,sensore=2&quot;, &quot;valore,x=0,t=20&quot;, &quot;aspirazione&quot;), ripetibile: objective1_atm, objective2_ms, ...</source>
        <translation>adds to the summary the column of an objective of every case, written as condotto-ottimizza takes it (&quot;picco,sensore=2&quot;, &quot;valore,x=0,t=20&quot;, &quot;aspirazione&quot;), repeatable: objective1_atm, objective2_ms, ...</translation>
    </message>
    <message>
        <source>--obiettivo: scarto e scarto_max vogliono misure, che un calcolo di molti casi non legge: usare condotto-ottimizza.</source>
        <translation>--obiettivo: scarto and scarto_max need measurements, which a sweep does not read: use condotto-ottimizza.</translation>
    </message>
    <message>
        <source>con --salva, i file dei risultati di ogni caso: cnd (il file di testo), nc (il file NetCDF completo, caso_00001.nc, ...) o entrambi (predefinito)</source>
        <translation>with --salva, the result files of each case: cnd (the text file), nc (the full NetCDF file, caso_00001.nc, ...) or entrambi, both (default)</translation>
    </message>
    <message>
        <source>con --salva, comprime i file NetCDF (deflate dopo shuffle)</source>
        <translation>with --salva, compresses the NetCDF files (deflate after shuffle)</translation>
    </message>
    <message>
        <source>--formato: &quot;%1&quot; non è un formato: scegliere cnd, nc o entrambi.</source>
        <translation>--formato: &quot;%1&quot; is not a format: choose cnd, nc or entrambi.</translation>
    </message>
    <message>
        <source>un valore di un sistema di condotti (insieme di --ingressi con &quot;ducts&quot;) per la sua chiave a punti: CHIAVE=VALORI, per esempio ducts.d2.length_mm=500:1500:250 o plenums.P1.pressure_atm=1.5,2; ripetibile</source>
        <translation>a value of a system of ducts (an --ingressi set with &quot;ducts&quot;) by its dotted key: KEY=VALUES, for instance ducts.d2.length_mm=500:1500:250 or plenums.P1.pressure_atm=1.5,2; may be repeated</translation>
    </message>
    <message>
        <source>CHIAVE=VALORI</source>
        <translation>KEY=VALUES</translation>
    </message>
</context>
<context>
    <name>confronto</name>
    <message>
        <source>La traccia %1 è vuota.</source>
        <translation>Trace %1 is empty.</translation>
    </message>
    <message>
        <source>Le due tracce non si sovrappongono nel tempo: A va da %1 a %2 ms, B da %3 a %4 ms.</source>
        <translation>The two traces do not overlap in time: A runs from %1 to %2 ms, B from %3 to %4 ms.</translation>
    </message>
    <message>
        <source>Le due tracce hanno meno di due campioni di A nel tratto comune: confronto impossibile.</source>
        <translation>The two traces have fewer than two samples of A in their common interval: they cannot be compared.</translation>
    </message>
</context>
<context>
    <name>csv</name>
    <message>
        <source>Nel %1 le virgolette aperte alla riga %2 non si chiudono.</source>
        <translation>In the %1 the quote opened at line %2 is never closed.</translation>
    </message>
    <message>
        <source>Nel %1 la riga %2 ha più di %3 colonne.</source>
        <translation>In the %1, line %2 has more than %3 columns.</translation>
    </message>
</context>
<context>
    <name>errori</name>
    <message>
        <source>operazione in virgola mobile non valida</source>
        <translation>invalid floating-point operation</translation>
    </message>
    <message>
        <source>divisione per zero in virgola mobile</source>
        <translation>floating-point division by zero</translation>
    </message>
    <message>
        <source>overflow in virgola mobile</source>
        <translation>floating-point overflow</translation>
    </message>
    <message>
        <source>errore in virgola mobile</source>
        <translation>floating-point error</translation>
    </message>
    <message>
        <source>Indice %1 fuori dall&apos;intervallo ammesso %2..%3.</source>
        <translation>Index %1 outside the allowed range %2..%3.</translation>
    </message>
    <message>
        <source>Memoria insufficiente: l&apos;operazione richiede più memoria di quella disponibile.</source>
        <translation>Out of memory: the operation needs more memory than is available.</translation>
    </message>
    <message>
        <source>Errore di lettura o scrittura di un file.</source>
        <translation>Error reading or writing a file.</translation>
    </message>
    <message>
        <source>Errore di lettura o scrittura di un file: %1.</source>
        <translation>Error reading or writing a file: %1.</translation>
    </message>
    <message>
        <source>Errore del sistema: %1.</source>
        <translation>System error: %1.</translation>
    </message>
    <message>
        <source>Errore interno: %1.</source>
        <translation>Internal error: %1.</translation>
    </message>
    <message>
        <source>Errore sconosciuto.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>esplora</name>
    <message>
        <source>il riepilogo</source>
        <translation>the sweep table</translation>
    </message>
    <message>
        <source>Il riepilogo non ha colonne di ingressi (length_mm, pressure_atm, ...): non è la tabella di una variazione.</source>
        <translation>The table has no input columns (length_mm, pressure_atm, ...): it is not the table of a sweep.</translation>
    </message>
    <message>
        <source>La riga %1 del riepilogo ha %2 campi invece di %3.</source>
        <translation>Line %1 of the sweep table has %2 fields instead of %3.</translation>
    </message>
</context>
<context>
    <name>esportazione</name>
    <message>
        <source>Il file di uscita &quot;%1&quot; non è un nome di file valido.</source>
        <translation>The output file &quot;%1&quot; is not a valid file name.</translation>
    </message>
</context>
<context>
    <name>file</name>
    <message>
        <source>&quot;%1&quot; è una cartella, non un file.</source>
        <translation>&quot;%1&quot; is a folder, not a file.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è un dispositivo, non un file: si leggono soltanto file ordinari, pipe e l&apos;ingresso standard.</source>
        <translation>&quot;%1&quot; is a device, not a file: only regular files, pipes and the standard input are read.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; supera la dimensione massima ammessa di %2.</source>
        <translation>The file &quot;%1&quot; exceeds the largest size accepted, %2.</translation>
    </message>
</context>
<context>
    <name>file NetCDF</name>
    <message>
        <source>memoria insufficiente</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>non è un file NetCDF leggibile (danneggiato o troncato)</source>
        <translation>not a readable NetCDF file (damaged or truncated)</translation>
    </message>
    <message>
        <source>errore %1 della libreria NetCDF (%2)</source>
        <translation>NetCDF library error %1 (%2)</translation>
    </message>
    <message>
        <source>Impossibile %1 il file NetCDF &quot;%2&quot;: %3.</source>
        <translation>Cannot %1 the NetCDF file &quot;%2&quot;: %3.</translation>
    </message>
    <message>
        <source>leggere</source>
        <translation>read</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non è un file dei risultati leggibile: %2.</source>
        <translation>The file &quot;%1&quot; is not a readable result file: %2.</translation>
    </message>
    <message>
        <source>manca la dimensione %1</source>
        <translation>the dimension %1 is missing</translation>
    </message>
    <message>
        <source>manca la variabile %1</source>
        <translation>the variable %1 is missing</translation>
    </message>
    <message>
        <source>la variabile %1 ha un tipo o una forma inattesi</source>
        <translation>the variable %1 has an unexpected type or shape</translation>
    </message>
    <message>
        <source>non è stato scritto da condotto</source>
        <translation>it was not written by condotto</translation>
    </message>
    <message>
        <source>%1 mesh, ammesse da 1 a %2</source>
        <translation>%1 meshes, from 1 to %2 accepted</translation>
    </message>
    <message>
        <source>il numero dei record è negativo</source>
        <translation>the number of records is negative</translation>
    </message>
    <message>
        <source>%1 record di %2 mesh non stanno nella memoria di questa macchina</source>
        <translation>%1 records of %2 meshes do not fit in this machine&apos;s memory</translation>
    </message>
    <message>
        <source>manca la lunghezza delle mesh</source>
        <translation>the mesh length is missing</translation>
    </message>
    <message>
        <source>l&apos;avviso %1 è di un tipo sconosciuto</source>
        <translation>warning %1 is of an unknown kind</translation>
    </message>
    <message>
        <source>scrivere</source>
        <translation>write</translation>
    </message>
    <message>
        <source>creare</source>
        <translation>create</translation>
    </message>
    <message>
        <source>chiudere</source>
        <translation>close</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è di un solo condotto: non contiene il condotto &quot;%2&quot;.</source>
        <translation>The file &quot;%1&quot; is of a single duct: it holds no duct &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene il condotto &quot;%2&quot;; i condotti sono: %3.</source>
        <translation>The file &quot;%1&quot; holds no duct &quot;%2&quot;; its ducts are: %3.</translation>
    </message>
    <message>
        <source>Impossibile caricare la libreria NetCDF (%1): %2.</source>
        <translation>Cannot load the NetCDF library (%1): %2.</translation>
    </message>
</context>
<context>
    <name>file dei risultati</name>
    <message>
        <source>Valore di oltre %1 caratteri alla riga %2 del file &quot;%3&quot;.</source>
        <translation>Value of more than %1 characters at line %2 of the file &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Valore non valido &quot;%1&quot; alla riga %2 del file &quot;%3&quot;.</source>
        <translation>Invalid value &quot;%1&quot; at line %2 of the file &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Numero di mesh non valido (%1) alla riga %2 del file &quot;%3&quot;.</source>
        <translation>Invalid mesh count (%1) at line %2 of the file &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Il record %1 del file &quot;%2&quot; ha %3 mesh invece di %4: non è un file dei risultati.</source>
        <translation>Record %1 of the file &quot;%2&quot; has %3 meshes instead of %4: not a result file.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene alcun record completo: finisce a metà del primo.</source>
        <translation>The file &quot;%1&quot; holds no complete record: it ends in the middle of the first.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene alcun record completo.</source>
        <translation>The file &quot;%1&quot; holds no complete record.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; contiene un byte nullo alla riga %2: non è un file dei risultati.</source>
        <translation>The file &quot;%1&quot; holds a NUL byte on line %2: it is not a result file.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; è di un solo condotto: non contiene il condotto &quot;%2&quot;.</source>
        <translation>The file &quot;%1&quot; is of a single duct: it holds no duct &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Il condotto &quot;%1&quot; di &quot;%2&quot; non ha un file dei risultati.</source>
        <translation>The duct &quot;%1&quot; of &quot;%2&quot; has no result file.</translation>
    </message>
    <message>
        <source>Il file &quot;%1&quot; non contiene il condotto &quot;%2&quot;; i condotti sono: %3.</source>
        <translation>The file &quot;%1&quot; holds no duct &quot;%2&quot;; its ducts are: %3.</translation>
    </message>
</context>
<context>
    <name>giunzioni</name>
    <message>
        <source>Estremo di condotto su una giunzione non risolta: una giunzione si calcola solo con il passo della rete.</source>
        <translation>Duct end on an unsolved junction: a junction is computed only by the network&apos;s step.</translation>
    </message>
    <message>
        <source>Un estremo di una giunzione non è più una porta della giunzione.</source>
        <translation>An end of a junction is no longer a port of the junction.</translation>
    </message>
</context>
<context>
    <name>grandezze</name>
    <message>
        <source>pressione</source>
        <translation>pressure</translation>
    </message>
    <message>
        <source>temperatura</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source>velocità</source>
        <translation>velocity</translation>
    </message>
    <message>
        <source>numero di Mach</source>
        <translation>Mach number</translation>
    </message>
    <message>
        <source>purezza</source>
        <translation>purity</translation>
    </message>
    <message>
        <source>densità</source>
        <translation>density</translation>
    </message>
    <message>
        <source>percorso dell&apos;onda</source>
        <translation>wave travel</translation>
    </message>
</context>
<context>
    <name>ingressi</name>
    <message>
        <source>L&apos;insieme di ingressi deve essere un oggetto JSON con le chiavi degli ingressi.</source>
        <translation>The input set must be a JSON object with the input keys.</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi deve essere un testo.</source>
        <translation>The key &quot;%1&quot; of the input set must be a string.</translation>
    </message>
    <message>
        <source>Il gas dell&apos;insieme di ingressi deve essere &quot;aria&quot; o &quot;scarico&quot; (letto %1).</source>
        <translation>The gas of the input set must be &quot;aria&quot; (air) or &quot;scarico&quot; (exhaust gas) (read %1).</translation>
    </message>
    <message>
        <source>Chiave sconosciuta nell&apos;insieme di ingressi: &quot;%1&quot;.</source>
        <translation>Unknown key in the input set: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Il valore di &quot;%1&quot; (%2) deve essere un numero in %3 (letto %4).</source>
        <translation>The value of &quot;%1&quot; (%2) must be a number in %3 (read %4).</translation>
    </message>
    <message>
        <source>volume del plenum</source>
        <translation>plenum volume</translation>
    </message>
    <message>
        <source>lunghezza del condotto</source>
        <translation>duct length</translation>
    </message>
    <message>
        <source>diametro del condotto</source>
        <translation>duct diameter</translation>
    </message>
    <message>
        <source>pressione iniziale nel plenum</source>
        <translation>initial plenum pressure</translation>
    </message>
    <message>
        <source>posizione primo sensore</source>
        <translation>first sensor position</translation>
    </message>
    <message>
        <source>posizione secondo sensore</source>
        <translation>second sensor position</translation>
    </message>
    <message>
        <source>infinito</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>-infinito</source>
        <translation>-infinity</translation>
    </message>
    <message>
        <source>ammessi i valori finiti maggiori di 0 %1</source>
        <translation>accepted: finite values greater than 0 %1</translation>
    </message>
    <message>
        <source>ammessi i valori da 30 a %1 mm (da 1 a %2 mesh di 30 mm)</source>
        <translation>accepted: values from 30 to %1 mm (from 1 to %2 meshes of 30 mm)</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 a %2 mm (da oltre mezza mesh dalla valvola fino alla fine del condotto)</source>
        <translation>accepted: values from %1 to %2 mm (from beyond half a mesh from the valve up to the end of the duct)</translation>
    </message>
    <message>
        <source>Composizione del gas: valore letto %1; ammessi 1 (aria) e 0 (gas di scarico).</source>
        <translation>Gas composition: value read %1; accepted: 1 (air) and 0 (exhaust gas).</translation>
    </message>
    <message>
        <source>ammessi i valori fino a 1e+290 l, oltre i quali l&apos;energia del plenum non è più rappresentabile</source>
        <translation>accepted: values up to 1e+290 l, beyond which the plenum&apos;s energy can no longer be represented</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 a 1000000 mm: in un condotto più stretto la valvola non si apre, in uno più largo le sue iterazioni non convergono</source>
        <translation>accepted: values from %1 to 1000000 mm: in a narrower duct the valve never opens, in a wider one its iterations do not converge</translation>
    </message>
    <message>
        <source>ammessi i valori da 0.0001 a 1000000 atm (rapporti alla pressione ambiente di 101325 Pa), entro i quali le iterazioni della valvola convergono</source>
        <translation>accepted: values from 0.0001 to 1000000 atm (ratios to the ambient pressure of 101325 Pa), within which the valve iterations converge</translation>
    </message>
    <message>
        <source>il file dei risultati &quot;%1&quot; non può avere l&apos;estensione .json, che è quella del file degli ingressi scritto accanto (per esempio condotto.cnd).</source>
        <translation>the result file &quot;%1&quot; cannot have the extension .json, which is that of the input file written beside it (for example condotto.cnd).</translation>
    </message>
    <message>
        <source>riga %1, colonna %2</source>
        <translation>line %1, column %2</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi supera la dimensione massima ammessa di %1.</source>
        <translation>The input set exceeds the largest size accepted, %1.</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi ha valori annidati oltre %1 livelli: un insieme è un oggetto di testi e numeri.</source>
        <translation>The input set has values nested deeper than %1 levels: a set is an object of texts and numbers.</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi non è un testo JSON valido (%1).</source>
        <translation>The input set is not valid JSON text (%1).</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi contiene il numero %1, fuori dall&apos;intervallo dei numeri in virgola mobile (%2).</source>
        <translation>The input set holds the number %1, outside the range of floating-point numbers (%2).</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi non è un testo JSON valido.</source>
        <translation>The input set is not valid JSON text.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi deve essere una lista di coppie di numeri [a, b] (letto %2).</source>
        <translation>The key &quot;%1&quot; of the input set must be a list of pairs of numbers [a, b] (read %2).</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi deve essere un oggetto JSON (letto %2).</source>
        <translation>The key &quot;%1&quot; of the input set must be a JSON object (read %2).</translation>
    </message>
    <message>
        <source>la curva di alzata</source>
        <translation>the lift curve</translation>
    </message>
    <message>
        <source>Curva di alzata &quot;%1&quot;, riga %2: servono due numeri, il tempo in ms e l&apos;apertura da 0 a 1.</source>
        <translation>Lift curve &quot;%1&quot;, row %2: two numbers are needed, the time in ms and the opening from 0 to 1.</translation>
    </message>
    <message>
        <source>La curva di alzata &quot;%1&quot; non ha righe di valori.</source>
        <translation>The lift curve &quot;%1&quot; has no rows of values.</translation>
    </message>
    <message>
        <source>La storia del calcolo di %1 passi su %2 mesh richiede %3 MB di memoria, più dei %4 MB di questa macchina: ridurre i passi.</source>
        <translation>The history of a run of %1 steps over %2 meshes needs %3 MB of memory, more than this machine&apos;s %4 MB: reduce the steps.</translation>
    </message>
    <message>
        <source>numero di passi</source>
        <translation>number of steps</translation>
    </message>
    <message>
        <source>passo temporale</source>
        <translation>time step</translation>
    </message>
    <message>
        <source>lunghezza delle mesh</source>
        <translation>mesh length</translation>
    </message>
    <message>
        <source>temperatura iniziale nel plenum</source>
        <translation>initial plenum temperature</translation>
    </message>
    <message>
        <source>coefficiente d&apos;attrito alla parete</source>
        <translation>wall friction coefficient</translation>
    </message>
    <message>
        <source>durata dell&apos;apertura della valvola</source>
        <translation>valve opening time</translation>
    </message>
    <message>
        <source>durata della valvola tutta aperta</source>
        <translation>valve time fully open</translation>
    </message>
    <message>
        <source>durata della chiusura della valvola</source>
        <translation>valve closing time</translation>
    </message>
    <message>
        <source>area della valvola tutta aperta</source>
        <translation>valve area fully open</translation>
    </message>
    <message>
        <source>periodo della valvola</source>
        <translation>valve period</translation>
    </message>
    <message>
        <source>numero di cicli della valvola</source>
        <translation>number of valve cycles</translation>
    </message>
    <message>
        <source>%1: valore letto %2; %3.</source>
        <translation>%1: value read %2; %3.</translation>
    </message>
    <message>
        <source>ammessi i numeri interi da %1 a %2</source>
        <translation>whole numbers from %1 to %2 accepted</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 a %2</source>
        <translation>values from %1 to %2 accepted</translation>
    </message>
    <message>
        <source>ammessi i valori maggiori di %1 e fino a %2</source>
        <translation>values above %1 and up to %2 accepted</translation>
    </message>
    <message>
        <source>, oppure 0 per il valore predefinito</source>
        <translation>, or 0 for the default</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 a circa %2 mm (da 1 a %3 mesh di %1 mm)</source>
        <translation>values from %1 to about %2 mm accepted (from 1 to %3 meshes of %1 mm)</translation>
    </message>
    <message>
        <source>ammessi i valori minori di %1 µs, il tempo in cui un&apos;onda attraversa una mesh di %2 mm nel gas a riposo</source>
        <translation>values below %1 µs accepted, the time a wave takes to cross a mesh of %2 mm in gas at rest</translation>
    </message>
    <message>
        <source>Forma del condotto (shape)</source>
        <translation>Duct shape (shape)</translation>
    </message>
    <message>
        <source>%1: %2 punti; ammessi da 2 a %3 punti (posizione, diametro).</source>
        <translation>%1: %2 points; from 2 to %3 points (position, diameter) accepted.</translation>
    </message>
    <message>
        <source>%1, punto %2: posizione %3 mm, diametro %4 mm; ammessi valori finiti e diametri maggiori di 0 mm.</source>
        <translation>%1, point %2: position %3 mm, diameter %4 mm; finite values and diameters above 0 mm accepted.</translation>
    </message>
    <message>
        <source>%1, punto %2: la posizione %3 mm precede quella del punto prima (%4 mm); le posizioni vanno in ordine crescente.</source>
        <translation>%1, point %2: the position %3 mm comes before that of the point before (%4 mm); positions go in rising order.</translation>
    </message>
    <message>
        <source>%1, punto %2: tre punti alla posizione %3 mm; un gradino di diametro ne vuole due.</source>
        <translation>%1, point %2: three points at the position %3 mm; a step in diameter takes two.</translation>
    </message>
    <message>
        <source>%1: le posizioni vanno da %2 a %3 mm; ammesse da 0 mm (la valvola) fino alla lunghezza del condotto, %4 mm.</source>
        <translation>%1: the positions go from %2 to %3 mm; accepted from 0 mm (the valve) to the duct&apos;s length, %4 mm.</translation>
    </message>
    <message>
        <source>Valvola: indicare le durate di apertura, sosta e chiusura oppure una curva di alzata, non entrambe.</source>
        <translation>Valve: give the opening, hold and closing times or a lift curve, not both.</translation>
    </message>
    <message>
        <source>Curva di alzata della valvola (valve.lift)</source>
        <translation>Valve lift curve (valve.lift)</translation>
    </message>
    <message>
        <source>%1, punto %2: tempo %3 ms, apertura %4; ammessi tempi da 0 ms e aperture da 0 a 1.</source>
        <translation>%1, point %2: time %3 ms, opening %4; times from 0 ms and openings from 0 to 1 accepted.</translation>
    </message>
    <message>
        <source>%1, punto %2: il tempo %3 ms non cresce (punto prima %4 ms).</source>
        <translation>%1, point %2: the time %3 ms does not rise (point before %4 ms).</translation>
    </message>
    <message>
        <source>Cicli della valvola: un numero di cicli vuole anche il periodo (period_ms).</source>
        <translation>Valve cycles: a number of cycles needs the period too (period_ms).</translation>
    </message>
    <message>
        <source>Impossibile scrivere l&apos;insieme di ingressi &quot;%1&quot;: %2.</source>
        <translation>Cannot write the input set &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi deve essere un numero o una lista non vuota di coppie [apertura, coefficiente] (letto %2).</source>
        <translation>The key &quot;%1&quot; of the input set must be a number or a non-empty list of pairs [fraction, coefficient] (read %2).</translation>
    </message>
    <message>
        <source>pressione ambiente</source>
        <translation>ambient pressure</translation>
    </message>
    <message>
        <source>temperatura ambiente</source>
        <translation>ambient temperature</translation>
    </message>
    <message>
        <source>coefficiente di efflusso verso il condotto</source>
        <translation>discharge coefficient into the duct</translation>
    </message>
    <message>
        <source>coefficiente di efflusso verso il plenum</source>
        <translation>discharge coefficient into the plenum</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: indicare un numero oppure una tabella (apertura, coefficiente), non entrambi.</source>
        <translation>%1: give a number or a table (fraction, coefficient), not both.</translation>
    </message>
    <message>
        <source>%1, punto %2: apertura %3, coefficiente %4; ammesse aperture da 0 a 1 e coefficienti maggiori di %5 e fino a %6.</source>
        <translation>%1, point %2: fraction %3, coefficient %4; accepted fractions from 0 to 1 and coefficients above %5 and up to %6.</translation>
    </message>
    <message>
        <source>%1, punto %2: l&apos;apertura %3 non cresce (punto prima %4).</source>
        <translation>%1, point %2: the fraction %3 does not rise (point before %4).</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi è una lista vuota: indicarne i punti [a, b] oppure omettere la chiave.</source>
        <translation>The key &quot;%1&quot; of the input set is an empty list: give its points [a, b] or leave the key out.</translation>
    </message>
    <message>
        <source>%1, punto %2: un gradino alla posizione %3 mm, la fine del condotto, non ha condotto dopo di sé e non avrebbe effetto; ammessi gradini da 0 mm a prima della fine.</source>
        <translation>%1, point %2: a step at position %3 mm, the end of the duct, has no duct after it and would have no effect; steps from 0 mm to before the end accepted.</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 ms, la durata di un ciclo della valvola, a 1000000 ms</source>
        <translation>values from %1 ms, the time one cycle of the valve lasts, to 1000000 ms accepted</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; è ripetuta nell&apos;insieme di ingressi: ognuna si scrive una volta.</source>
        <translation>The key &quot;%1&quot; is repeated in the input set: each is written once.</translation>
    </message>
    <message>
        <source>La chiave &quot;sections&quot; dell&apos;insieme di ingressi deve essere una lista non vuota di sezioni {&quot;from_mm&quot;, &quot;to_mm&quot;, &quot;pressure_atm&quot;, &quot;temperature_k&quot;, &quot;purity&quot;} (letto %1).</source>
        <translation>The input set&apos;s key &quot;sections&quot; must be a non-empty list of sections {&quot;from_mm&quot;, &quot;to_mm&quot;, &quot;pressure_atm&quot;, &quot;temperature_k&quot;, &quot;purity&quot;} (read %1).</translation>
    </message>
    <message>
        <source>Sezione %1 (sections): deve essere un oggetto JSON (letto %2).</source>
        <translation>Section %1 (sections): must be a JSON object (read %2).</translation>
    </message>
    <message>
        <source>Sezione %1 (sections): chiave sconosciuta &quot;%2&quot;; ammesse from_mm, to_mm, pressure_atm, temperature_k, purity e wall_temperature_k.</source>
        <translation>Section %1 (sections): unknown key &quot;%2&quot;; accepted: from_mm, to_mm, pressure_atm, temperature_k, purity and wall_temperature_k.</translation>
    </message>
    <message>
        <source>Sezione %1 (sections): il valore di &quot;%2&quot; deve essere un numero (letto %3).</source>
        <translation>Section %1 (sections): the value of &quot;%2&quot; must be a number (read %3).</translation>
    </message>
    <message>
        <source>Sezione %1 (sections): indicare from_mm, to_mm, pressure_atm e temperature_k.</source>
        <translation>Section %1 (sections): give from_mm, to_mm, pressure_atm and temperature_k.</translation>
    </message>
    <message>
        <source>temperatura della parete (0 senza scambio termico)</source>
        <translation>wall temperature (0: no heat transfer)</translation>
    </message>
    <message>
        <source>coefficiente di scambio termico alla parete (0 non dato)</source>
        <translation>wall heat-transfer coefficient (0: not given)</translation>
    </message>
    <message>
        <source>scambio alla parete dall&apos;analogia di Colburn (1 sì, 0 no)</source>
        <translation>wall heat transfer from Colburn&apos;s analogy (1 yes, 0 no)</translation>
    </message>
    <message>
        <source>numero di Prandtl del gas</source>
        <translation>Prandtl number of the gas</translation>
    </message>
    <message>
        <source>Scambio termico alla parete: indicare il coefficiente (wall_h_w_m2k) oppure l&apos;analogia di Colburn (wall_colburn), non entrambi.</source>
        <translation>Wall heat transfer: give the coefficient (wall_h_w_m2k) or Colburn&apos;s analogy (wall_colburn), not both.</translation>
    </message>
    <message>
        <source>Scambio termico alla parete: una temperatura della parete vuole anche il coefficiente di scambio (wall_h_w_m2k) oppure l&apos;analogia di Colburn (wall_colburn).</source>
        <translation>Wall heat transfer: a wall temperature also needs the heat-transfer coefficient (wall_h_w_m2k) or Colburn&apos;s analogy (wall_colburn).</translation>
    </message>
    <message>
        <source>Scambio termico alla parete: indicare la temperatura della parete (wall_temperature_k).</source>
        <translation>Wall heat transfer: give the wall temperature (wall_temperature_k).</translation>
    </message>
    <message>
        <source>Scambio termico alla parete: l&apos;analogia di Colburn ricava il coefficiente da quello d&apos;attrito, che qui è 0 (friction).</source>
        <translation>Wall heat transfer: Colburn&apos;s analogy derives the coefficient from the friction coefficient, which is 0 here (friction).</translation>
    </message>
    <message>
        <source>il file dei risultati &quot;%1&quot; non può avere l&apos;estensione .nc, che è quella del file completo scritto accanto (per esempio condotto.cnd).</source>
        <translation>the result file &quot;%1&quot; cannot have the extension .nc, which is that of the full file written beside it (for example condotto.cnd).</translation>
    </message>
    <message>
        <source>attrito come sforzo alla parete (0 o 1)</source>
        <translation>friction as the wall shear (0 or 1)</translation>
    </message>
    <message>
        <source>onde coerenti con la massa delle mesh (0 o 1)</source>
        <translation>waves consistent with the meshes&apos; mass (0 or 1)</translation>
    </message>
    <message>
        <source>L&apos;insieme di ingressi ha più di %1 chiavi.</source>
        <translation>The input set has more than %1 keys.</translation>
    </message>
    <message>
        <source>%1: il nome è vuoto; ogni elemento ha un nome.</source>
        <translation>%1: the name is empty; every element has a name.</translation>
    </message>
    <message>
        <source>%1: il nome non può contenere punti (le estremità si scrivono &quot;nome.left&quot;).</source>
        <translation>%1: the name cannot hold points (the ends are written &quot;name.left&quot;).</translation>
    </message>
    <message>
        <source>%1: il nome &quot;%2&quot; è già di un altro elemento dello stesso tipo.</source>
        <translation>%1: the name &quot;%2&quot; already belongs to another element of the same kind.</translation>
    </message>
    <message>
        <source>%1, parete</source>
        <translation>%1, wall</translation>
    </message>
    <message>
        <source>Il sistema ha %1 mesh in tutto; ammesse al più %2 (i condotti insieme).</source>
        <translation>The system has %1 meshes in all; at most %2 accepted (the ducts together).</translation>
    </message>
    <message>
        <source>%1: nessuna valvola lo collega a un condotto (un&apos;estremità &quot;valve&quot; con &quot;plenum&quot;: &quot;%2&quot;).</source>
        <translation>%1: no valve connects it to a duct (an end &quot;valve&quot; with &quot;plenum&quot;: &quot;%2&quot;).</translation>
    </message>
    <message>
        <source>%1, plenum: nessun plenum si chiama &quot;%2&quot;.</source>
        <translation>%1, plenum: no plenum is named &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1: nessun condotto si chiama &quot;%2&quot;.</source>
        <translation>%1: no duct is named &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1: è di tipo &quot;junction&quot; ma nessuna giunzione la elenca fra le sue porte (ports).</source>
        <translation>%1: it is of type &quot;junction&quot; but no junction lists it among its ports (ports).</translation>
    </message>
    <message>
        <source>%1, junction: indica la giunzione &quot;%2&quot;, ma è una porta della giunzione &quot;%3&quot;.</source>
        <translation>%1, junction: names the junction &quot;%2&quot;, but it is a port of the junction &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1, ports: %2 porte; una giunzione unisce almeno due estremità di condotti.</source>
        <translation>%1, ports: %2 ports; a junction joins at least two duct ends.</translation>
    </message>
    <message>
        <source>%1, model: modello &quot;%2&quot; sconosciuto; ammessi: %3.</source>
        <translation>%1, model: unknown model &quot;%2&quot;; accepted: %3.</translation>
    </message>
    <message>
        <source>%1, ports: &quot;%2&quot;: nessun condotto si chiama &quot;%3&quot;.</source>
        <translation>%1, ports: &quot;%2&quot;: no duct is named &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1, ports: &quot;%2&quot; è elencata due volte.</source>
        <translation>%1, ports: &quot;%2&quot; is listed twice.</translation>
    </message>
    <message>
        <source>%1, ports: &quot;%2&quot; è già una porta della giunzione &quot;%3&quot;; un&apos;estremità sta in una giunzione sola.</source>
        <translation>%1, ports: &quot;%2&quot; is already a port of the junction &quot;%3&quot;; an end belongs to one junction only.</translation>
    </message>
    <message>
        <source>%1, ports: &quot;%2&quot; ha già una condizione di tipo &quot;%3&quot; in &quot;ends&quot;; un&apos;estremità ha una condizione sola.</source>
        <translation>%1, ports: &quot;%2&quot; already has a condition of type &quot;%3&quot; in &quot;ends&quot;; an end has one condition only.</translation>
    </message>
    <message>
        <source>%1, losses: i coefficienti di perdita valgono per il modello &quot;perdite&quot;.</source>
        <translation>%1, losses: the loss coefficients are for the model &quot;perdite&quot;.</translation>
    </message>
    <message>
        <source>%1, losses: %2 coefficienti per %3 porte; se ne indica uno per porta, nell&apos;ordine di ports.</source>
        <translation>%1, losses: %2 coefficients for %3 ports; give one a port, in the order of ports.</translation>
    </message>
    <message>
        <source>%1: l&apos;estremità &quot;%2&quot; non ha una condizione; indicarla in &quot;ends&quot; oppure fra le porte di una giunzione.</source>
        <translation>%1: the end &quot;%2&quot; has no condition; give it in &quot;ends&quot; or among the ports of a junction.</translation>
    </message>
    <message>
        <source>Il sistema non è connesso: %1 non è collegato a %2 da alcuna giunzione; due sistemi separati si calcolano ciascuno da solo.</source>
        <translation>The system is not connected: %1 is not joined to %2 by any junction; two separate systems are computed each on its own.</translation>
    </message>
    <message>
        <source>%1, duct: nessun condotto si chiama &quot;%2&quot;.</source>
        <translation>%1, duct: no duct is named &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>ammessi i valori da %1 a %2 mm sul condotto &quot;%3&quot; (da oltre mezza mesh dall&apos;estremità sinistra fino alla fine del condotto)</source>
        <translation>values from %1 to %2 mm on the duct &quot;%3&quot; accepted (from beyond half a mesh from the left end to the end of the duct)</translation>
    </message>
    <message>
        <source>Condotto %1</source>
        <translation>Duct %1</translation>
    </message>
    <message>
        <source>Condotto %1 &quot;%2&quot;</source>
        <translation>Duct %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Plenum %1</source>
        <translation>Plenum %1</translation>
    </message>
    <message>
        <source>Plenum %1 &quot;%2&quot;</source>
        <translation>Plenum %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Giunzione %1</source>
        <translation>Junction %1</translation>
    </message>
    <message>
        <source>Giunzione %1 &quot;%2&quot;</source>
        <translation>Junction %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Estremità &quot;%1&quot;</source>
        <translation>End &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Sensore %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; non indica un valore del sistema: per esempio ducts.d1.length_mm, plenums.P1.pressure_atm, ends.d1.left.valve.open_ms.</source>
        <translation>The key &quot;%1&quot; names no value of the system: for instance ducts.d1.length_mm, plenums.P1.pressure_atm, ends.d1.left.valve.open_ms.</translation>
    </message>
    <message>
        <source>%1: chiave sconosciuta &quot;%2&quot;; ammesse: %3.</source>
        <translation>%1: unknown key &quot;%2&quot;; accepted: %3.</translation>
    </message>
    <message>
        <source>%1: manca la chiave &quot;%2&quot;.</source>
        <translation>%1: the key &quot;%2&quot; is missing.</translation>
    </message>
    <message>
        <source>%1 deve essere un oggetto JSON (letto %2).</source>
        <translation>%1 must be a JSON object (read %2).</translation>
    </message>
    <message>
        <source>%1, %2: deve essere un numero in %3 (letto %4).</source>
        <translation>%1, %2: must be a number in %3 (read %4).</translation>
    </message>
    <message>
        <source>%1, %2: deve essere un numero (letto %3).</source>
        <translation>%1, %2: must be a number (read %3).</translation>
    </message>
    <message>
        <source>%1, %2: deve essere un testo (letto %3).</source>
        <translation>%1, %2: must be a text (read %3).</translation>
    </message>
    <message>
        <source>%1, gas: ammessi &quot;aria&quot; e &quot;scarico&quot; (letto %2).</source>
        <translation>%1, gas: &quot;aria&quot; and &quot;scarico&quot; accepted (read %2).</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; dell&apos;insieme di ingressi deve essere una lista (letto %2).</source>
        <translation>The key &quot;%1&quot; of the input set must be a list (read %2).</translation>
    </message>
    <message>
        <source>%1, h_w_m2k: ammessi un numero in W/(m2 K) oppure &quot;colburn&quot; (letto %2).</source>
        <translation>%1, h_w_m2k: a number in W/(m2 K) or &quot;colburn&quot; accepted (read %2).</translation>
    </message>
    <message>
        <source>%1: indicare il diametro (diameter_mm) oppure la forma (shape), uno dei due.</source>
        <translation>%1: give the diameter (diameter_mm) or the shape (shape), one of the two.</translation>
    </message>
    <message>
        <source>%1: un&apos;estremità si scrive con il nome del condotto seguito da &quot;.left&quot; o &quot;.right&quot;.</source>
        <translation>%1: an end is written as the duct&apos;s name followed by &quot;.left&quot; or &quot;.right&quot;.</translation>
    </message>
    <message>
        <source>%1, type: tipo &quot;%2&quot; sconosciuto; ammessi: open, closed, valve, reservoir, anechoic, junction.</source>
        <translation>%1, type: unknown type &quot;%2&quot;; accepted: open, closed, valve, reservoir, anechoic, junction.</translation>
    </message>
    <message>
        <source>%1, ports: deve essere una lista di estremità come &quot;d1.right&quot; (letto %2).</source>
        <translation>%1, ports: must be a list of ends such as &quot;d1.right&quot; (read %2).</translation>
    </message>
    <message>
        <source>%1, ports: %2 non è un&apos;estremità come &quot;d1.right&quot; o &quot;d2.left&quot;.</source>
        <translation>%1, ports: %2 is not an end such as &quot;d1.right&quot; or &quot;d2.left&quot;.</translation>
    </message>
    <message>
        <source>La chiave &quot;%1&quot; vale per un condotto solo: in un sistema va indicata nel condotto, nell&apos;estremità o nel plenum a cui appartiene.</source>
        <translation>The key &quot;%1&quot; is for a single duct: in a system it goes in the duct, the end or the plenum it belongs to.</translation>
    </message>
    <message>
        <source>Un sistema vuole la lista dei suoi condotti (ducts), almeno uno.</source>
        <translation>A system needs the list of its ducts (ducts), at least one.</translation>
    </message>
    <message>
        <source>La chiave &quot;ends&quot; dell&apos;insieme di ingressi deve essere un oggetto da &quot;d1.left&quot; alla sua estremità (letto %1).</source>
        <translation>The key &quot;ends&quot; of the input set must be an object from &quot;d1.left&quot; to its end (read %1).</translation>
    </message>
    <message>
        <source>confine tra le mesh adattato ai contatti tra gas (1 sì, 0 no)</source>
        <translation>boundary between meshes matched at contacts of two gases (1 yes, 0 no)</translation>
    </message>
</context>
<context>
    <name>letture</name>
    <message>
        <source>x = %1 mm
t = %2 ms (passo %3)</source>
        <translation>x = %1 mm
t = %2 ms (step %3)</translation>
    </message>
    <message>
        <source>t = %1 ms (passo %2)</source>
        <translation>t = %1 ms (step %2)</translation>
    </message>
    <message>
        <source>plenum</source>
        <translation>plenum</translation>
    </message>
    <message>
        <source>primo sensore</source>
        <translation>first sensor</translation>
    </message>
    <message>
        <source>secondo sensore</source>
        <translation>second sensor</translation>
    </message>
    <message>
        <source>temperatura plenum</source>
        <translation>plenum temperature</translation>
    </message>
    <message>
        <source>sonda %1 = %2 atm</source>
        <translation>probe %1 = %2 atm</translation>
    </message>
</context>
<context>
    <name>luogo</name>
    <message>
        <source>ampiezza dopo l&apos;urto</source>
        <translation>amplitude behind the shock</translation>
    </message>
    <message>
        <source>calore d&apos;attrito</source>
        <translation>friction heat</translation>
    </message>
    <message>
        <source>costanti d&apos;onda con gamma = 1</source>
        <translation>wave constants with gamma = 1</translation>
    </message>
    <message>
        <source>divisione</source>
        <translation>division</translation>
    </message>
    <message>
        <source>energia al confine</source>
        <translation>energy at the boundary</translation>
    </message>
    <message>
        <source>energia all&apos;uscita</source>
        <translation>energy at the open end</translation>
    </message>
    <message>
        <source>energia cinetica al confine</source>
        <translation>kinetic energy at the boundary</translation>
    </message>
    <message>
        <source>energia cinetica all&apos;uscita</source>
        <translation>kinetic energy at the open end</translation>
    </message>
    <message>
        <source>g4</source>
        <translation>g4</translation>
    </message>
    <message>
        <source>g5</source>
        <translation>g5</translation>
    </message>
    <message>
        <source>g6</source>
        <translation>g6</translation>
    </message>
    <message>
        <source>g7</source>
        <translation>g7</translation>
    </message>
    <message>
        <source>gamma</source>
        <translation>gamma</translation>
    </message>
    <message>
        <source>massa al confine</source>
        <translation>mass at the boundary</translation>
    </message>
    <message>
        <source>massa all&apos;uscita</source>
        <translation>mass at the open end</translation>
    </message>
    <message>
        <source>massa d&apos;aria al confine</source>
        <translation>air mass at the boundary</translation>
    </message>
    <message>
        <source>massa d&apos;aria all&apos;uscita</source>
        <translation>air mass at the open end</translation>
    </message>
    <message>
        <source>numero di Mach</source>
        <translation>Mach number</translation>
    </message>
    <message>
        <source>onda trasportata A</source>
        <translation>transported wave A</translation>
    </message>
    <message>
        <source>onda trasportata B</source>
        <translation>transported wave B</translation>
    </message>
    <message>
        <source>percorso d&apos;onda</source>
        <translation>wave travel</translation>
    </message>
    <message>
        <source>potenza</source>
        <translation>power</translation>
    </message>
    <message>
        <source>potenza di una base negativa con esponente non intero</source>
        <translation>power of a negative base with a non-integer exponent</translation>
    </message>
    <message>
        <source>potenza di zero con esponente negativo</source>
        <translation>power of zero with a negative exponent</translation>
    </message>
    <message>
        <source>pressione con attrito</source>
        <translation>pressure with friction</translation>
    </message>
    <message>
        <source>purezza</source>
        <translation>purity</translation>
    </message>
    <message>
        <source>radice quadrata</source>
        <translation>square root</translation>
    </message>
    <message>
        <source>radice quadrata di un numero negativo</source>
        <translation>square root of a negative number</translation>
    </message>
    <message>
        <source>velocita&apos; con attrito</source>
        <translation>velocity with friction</translation>
    </message>
    <message>
        <source>bilancio di massa della giunzione</source>
        <translation>mass balance of the junction</translation>
    </message>
    <message>
        <source>energia alla giunzione</source>
        <translation>energy at the junction</translation>
    </message>
    <message>
        <source>energia cinetica alla giunzione</source>
        <translation>kinetic energy at the junction</translation>
    </message>
    <message>
        <source>giunzione con perdite</source>
        <translation>junction with losses</translation>
    </message>
    <message>
        <source>massa alla giunzione</source>
        <translation>mass at the junction</translation>
    </message>
    <message>
        <source>massa d&apos;aria alla giunzione</source>
        <translation>air mass at the junction</translation>
    </message>
    <message>
        <source>onda alla giunzione</source>
        <translation>wave at the junction</translation>
    </message>
    <message>
        <source>portata alla giunzione</source>
        <translation>mass flow at the junction</translation>
    </message>
    <message>
        <source>velocita&apos; alla giunzione</source>
        <translation>velocity at the junction</translation>
    </message>
    <message>
        <source>calore attraverso la parete</source>
        <translation>heat through the wall</translation>
    </message>
    <message>
        <source>coefficiente di scambio termico</source>
        <translation>heat-transfer coefficient</translation>
    </message>
    <message>
        <source>pressione con scambio termico</source>
        <translation>pressure with heat transfer</translation>
    </message>
    <message>
        <source>pressione della mesh</source>
        <translation>mesh pressure</translation>
    </message>
    <message>
        <source>confine di contatto</source>
        <translation>boundary at a contact</translation>
    </message>
    <message>
        <source>confine di contatto: iterazione senza convergenza</source>
        <translation>boundary at a contact: the iteration did not converge</translation>
    </message>
    <message>
        <source>confine di contatto: nessuna pressione positiva</source>
        <translation>boundary at a contact: no positive pressure</translation>
    </message>
</context>
<context>
    <name>misure</name>
    <message>
        <source>alla riga %1, colonna &quot;%2&quot;</source>
        <translation>at line %1, column &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Misure: il valore &quot;%1&quot; %2 non è un numero.</source>
        <translation>Measurements: the value &quot;%1&quot; %2 is not a number.</translation>
    </message>
    <message>
        <source>Misure: il file è vuoto.</source>
        <translation>Measurements: the file is empty.</translation>
    </message>
    <message>
        <source>Misure: l&apos;intestazione deve avere una colonna del tempo e almeno una di pressione.</source>
        <translation>Measurements: the header must have a time column and at least one pressure column.</translation>
    </message>
    <message>
        <source>Misure: unità del tempo &quot;%1&quot; della colonna &quot;%2&quot; sconosciuta: ammesse s e ms (opzione --unita-tempo).</source>
        <translation>Measurements: unknown time unit &quot;%1&quot; of the column &quot;%2&quot;: s and ms are accepted (option --unita-tempo).</translation>
    </message>
    <message>
        <source>Misure: unità di pressione &quot;%1&quot; della colonna &quot;%2&quot; sconosciuta: ammesse atm, bar, kPa e Pa (opzione --unita-pressione).</source>
        <translation>Measurements: unknown pressure unit &quot;%1&quot; of the column &quot;%2&quot;: atm, bar, kPa and Pa are accepted (option --unita-pressione).</translation>
    </message>
    <message>
        <source>Misure: la colonna &quot;%1&quot; non c&apos;è nel file.</source>
        <translation>Measurements: the file has no column &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Misure: la riga %1 ha %2 campi invece di %3.</source>
        <translation>Measurements: line %1 has %2 fields instead of %3.</translation>
    </message>
    <message>
        <source>Misure: il file non contiene campioni dopo l&apos;intestazione.</source>
        <translation>Measurements: the file holds no samples after the header.</translation>
    </message>
    <message>
        <source>Misure: la colonna &quot;%1&quot; è in %2 secondo l&apos;intestazione, ma l&apos;opzione indica %3.</source>
        <translation>Measurements: the column &quot;%1&quot; is in %2 according to the header, but the option says %3.</translation>
    </message>
    <message>
        <source>file delle misure</source>
        <translation>file of measurements</translation>
    </message>
    <message>
        <source>Misure: la pressione di riferimento delle pressioni relative deve essere maggiore di zero.</source>
        <translation>Measurements: the reference pressure of gauge pressures must be greater than zero.</translation>
    </message>
    <message>
        <source>Misure: il valore &quot;%1&quot; %2 in %3 supera ogni pressione rappresentabile.</source>
        <translation>Measurements: the value &quot;%1&quot; %2 in %3 exceeds every pressure that can be represented.</translation>
    </message>
    <message>
        <source>Misure: le righe %1 e %2 hanno lo stesso tempo %3 ma valori diversi nella colonna &quot;%4&quot; (%5 e %6).</source>
        <translation>Measurements: lines %1 and %2 have the same time %3 but different values in the column &quot;%4&quot; (%5 and %6).</translation>
    </message>
    <message>
        <source>Misure: le righe non erano in ordine di tempo e sono state ordinate.</source>
        <translation>Measurements: the lines were not in time order and have been sorted.</translation>
    </message>
    <message>
        <source>Misure: tolte le righe ripetute con lo stesso tempo e gli stessi valori di un&apos;altra: %1, la prima alla riga %2.</source>
        <translation>Measurements: lines repeating the time and the values of another removed: %1, the first at line %2.</translation>
    </message>
    <message>
        <source>Misure: la riga %1 ha %2 campo invece di %3.</source>
        <translation>Measurements: line %1 has %2 field instead of %3.</translation>
    </message>
</context>
<context>
    <name>obiettivi</name>
    <message>
        <source>Obiettivo &quot;%1&quot;: il valore &quot;%2&quot; di %3 non è un numero.</source>
        <translation>Objective &quot;%1&quot;: the value &quot;%2&quot; of %3 is not a number.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot; sconosciuto: ammessi %2.</source>
        <translation>Objective &quot;%1&quot; unknown: %2 are accepted.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: &quot;%2&quot; va scritto come nome=valore.</source>
        <translation>Objective &quot;%1&quot;: &quot;%2&quot; is written as name=value.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: sensore %2; ammessi 1 e 2.</source>
        <translation>Objective &quot;%1&quot;: sensor %2; 1 and 2 are accepted.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: l&apos;impostazione &quot;%2&quot; non vale qui; ammesse sensore, x, da, a, condotto, e t per valore, soglia per aspirazione.</source>
        <translation>Objective &quot;%1&quot;: the setting &quot;%2&quot; does not apply here; sensore, x, da, a, condotto are accepted, and t for valore, soglia for aspirazione.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: valore vuole il tempo, t=MS.</source>
        <translation>Objective &quot;%1&quot;: valore needs the time, t=MS.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: la finestra da %2 a %3 ms è vuota.</source>
        <translation>Objective &quot;%1&quot;: the window from %2 to %3 ms is empty.</translation>
    </message>
    <message>
        <source>Obiettivo &quot;%1&quot;: un termine è vuoto.</source>
        <translation>Objective &quot;%1&quot;: a term is empty.</translation>
    </message>
    <message>
        <source>peso</source>
        <translation>weight</translation>
    </message>
    <message>
        <source>Il calcolo ha un solo condotto: il condotto &quot;%1&quot; non esiste (lasciare vuoto il nome del condotto).</source>
        <translation>The run has a single duct: the duct &quot;%1&quot; does not exist (leave the duct&apos;s name empty).</translation>
    </message>
    <message>
        <source>Lo scarto da una misura vuole almeno una traccia misurata.</source>
        <translation>The difference to a measurement needs at least one measured trace.</translation>
    </message>
    <message>
        <source>La traccia misurata &quot;%1&quot; (da %2 a %3 ms) non si sovrappone al calcolo (da %4 a %5 ms): controllare l&apos;unità del tempo e il ritardo.</source>
        <translation>The measured trace &quot;%1&quot; (from %2 to %3 ms) does not overlap the run (from %4 to %5 ms): check the time unit and the delay.</translation>
    </message>
    <message>
        <source>sensore %1</source>
        <translation>sensor %1</translation>
    </message>
    <message>
        <source>Il sensore %1 non esiste: ammessi 1 e 2, oppure una posizione x in mm.</source>
        <translation>Sensor %1 does not exist: 1 and 2 are accepted, or a position x in mm.</translation>
    </message>
    <message>
        <source>La posizione %1 mm è fuori dal condotto (da 0 a %2 mm).</source>
        <translation>The position %1 mm is outside the duct (from 0 to %2 mm).</translation>
    </message>
    <message>
        <source>La storia del calcolo non ha le pressioni lungo il condotto: una sonda non si può leggere.</source>
        <translation>The run&apos;s history holds no pressures along the duct: a probe cannot be read.</translation>
    </message>
    <message>
        <source>x = %1 mm</source>
        <translation>x = %1 mm</translation>
    </message>
</context>
<context>
    <name>ottimizza</name>
    <message>
        <source>Impossibile scrivere il riepilogo delle valutazioni &quot;%1&quot;: %2.</source>
        <translation>Cannot write the summary of the evaluations &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>il calcolo non dà un valore dell&apos;obiettivo</source>
        <translation>the run gives no value of the objective</translation>
    </message>
    <message>
        <source>Le variabili sono %1: ammesse da 1 a %2.</source>
        <translation>There are %1 variables: from 1 to %2 are accepted.</translation>
    </message>
    <message>
        <source>Variabile %1: i limiti da %2 a %3 non vanno bene; il primo deve essere minore del secondo.</source>
        <translation>Variable %1: the bounds from %2 to %3 are not valid; the first must be less than the second.</translation>
    </message>
    <message>
        <source>Variabile %1: il punto di partenza %2 è fuori dai limiti da %3 a %4.</source>
        <translation>Variable %1: the start %2 is outside the bounds from %3 to %4.</translation>
    </message>
    <message>
        <source>Valutazioni massime %1: ammesse almeno 2.</source>
        <translation>Most evaluations %1: at least 2 are accepted.</translation>
    </message>
    <message>
        <source>La variabile &quot;%1&quot; non è una chiave degli ingressi (per esempio length_mm, diameter_mm, friction, cd_in).</source>
        <translation>The variable &quot;%1&quot; is not an input key (for example length_mm, diameter_mm, friction, cd_in).</translation>
    </message>
    <message>
        <source>La variabile &quot;%1&quot; è indicata due volte.</source>
        <translation>The variable &quot;%1&quot; is given twice.</translation>
    </message>
    <message>
        <source>Variabile %1: i limiti da %2 a %3 %4 non vanno bene; il primo deve essere minore del secondo.</source>
        <translation>Variable %1: the bounds from %2 to %3 %4 are not valid; the first must be less than the second.</translation>
    </message>
    <message>
        <source>Variabile %1: il limite %2 %3 non è ammesso. %4</source>
        <translation>Variable %1: the bound %2 %3 is not accepted. %4</translation>
    </message>
    <message>
        <source>La traccia misurata &quot;%1&quot; (da %2 a %3 ms) non si sovrappone al calcolo (da %4 a %5 ms) con i ritardi ammessi: controllare l&apos;unità del tempo, il ritardo e i passi.</source>
        <translation>The measured trace &quot;%1&quot; (from %2 to %3 ms) does not overlap the run (from %4 to %5 ms) with the delays allowed: check the time unit, the delay and the steps.</translation>
    </message>
    <message>
        <source>interrotto</source>
        <translation>stopped</translation>
    </message>
</context>
<context>
    <name>parete</name>
    <message>
        <source>Coefficiente di scambio termico alla parete: valore letto %1 W/(m2 K); ammessi i valori finiti maggiori di 0 W/(m2 K).</source>
        <translation>Wall heat-transfer coefficient: value read %1 W/(m2 K); accepted: finite values greater than 0 W/(m2 K).</translation>
    </message>
    <message>
        <source>Numero di Prandtl del gas: valore letto %1; ammessi i valori finiti maggiori di 0.</source>
        <translation>Prandtl number of the gas: value read %1; accepted: finite values greater than 0.</translation>
    </message>
    <message>
        <source>Temperatura della parete del condotto: valore letto %1 K; ammessi i valori finiti maggiori di 0 K.</source>
        <translation>Wall temperature of the duct: value read %1 K; accepted: finite values greater than 0 K.</translation>
    </message>
</context>
<context>
    <name>python</name>
    <message>
        <source>%1: il valore %2 non è un dizionario di ingressi: scrivere per esempio {&quot;length_mm&quot;: 3000}.</source>
        <translation>%1: the value %2 is not a dict of inputs: write for example {&quot;length_mm&quot;: 3000}.</translation>
    </message>
    <message>
        <source>%1l&apos;ingresso %2 non esiste: le chiavi ammesse sono %3.</source>
        <translation>%1the input %2 does not exist: the accepted keys are %3.</translation>
    </message>
    <message>
        <source>%1%2 (%3): il valore %4 non è un numero: scrivere un numero in %5, per esempio %6.</source>
        <translation>%1%2 (%3): the value %4 is not a number: write a number in %5, for example %6.</translation>
    </message>
    <message>
        <source>cases: il valore %1 non è un elenco di casi: scrivere un elenco di dizionari di ingressi, come [{&quot;length_mm&quot;: 1000}, {&quot;length_mm&quot;: 2000}], o un DataFrame di pandas.</source>
        <translation>cases: the value %1 is not a list of cases: write a list of dicts of inputs, as [{&quot;length_mm&quot;: 1000}, {&quot;length_mm&quot;: 2000}], or a pandas DataFrame.</translation>
    </message>
    <message>
        <source>threads: il valore %1 non è ammesso: scrivere un intero da 0 (uno per CPU disponibile) a %2.</source>
        <translation>threads: the value %1 is not accepted: write a whole number from 0 (one per CPU available) to %2.</translation>
    </message>
    <message>
        <source>condotto.sweep interrotto da Ctrl-C: %1 caso su %2 calcolato; la riga restituita è quella del primo caso.</source>
        <translation>condotto.sweep stopped by Ctrl-C: %1 case of %2 computed; the row returned is that of the first case.</translation>
    </message>
    <message>
        <source>condotto.sweep interrotto da Ctrl-C: %1 casi su %2 calcolati; le righe restituite sono quelle dei primi %1 casi.</source>
        <translation>condotto.sweep stopped by Ctrl-C: %1 cases of %2 computed; the rows returned are those of the first %1 cases.</translation>
    </message>
    <message>
        <source>%1%2: il valore %3 non è ammesso: %4.</source>
        <translation>%1%2: the value %3 is not accepted: %4.</translation>
    </message>
    <message>
        <source>troppi livelli annidati</source>
        <translation>too many nested levels</translation>
    </message>
    <message>
        <source>le chiavi di un dizionario sono testi</source>
        <translation>the keys of a dict are strings</translation>
    </message>
    <message>
        <source>scrivere un numero finito</source>
        <translation>write a finite number</translation>
    </message>
    <message>
        <source>scrivere numeri, elenchi di coppie [a, b] o un dizionario come nell&apos;insieme di ingressi</source>
        <translation>write numbers, lists of pairs [a, b] or a dict as in the input set</translation>
    </message>
    <message>
        <source>il nome del file dei risultati è vuoto.</source>
        <translation>the name of the result file is empty.</translation>
    </message>
    <message>
        <source>%1: il valore %2 non è ammesso: scrivere un dizionario {chiave: (minimo, massimo)} o {chiave: (minimo, massimo, partenza)}, per esempio {&quot;length_mm&quot;: (2000, 8000)}.</source>
        <translation>%1: the value %2 is not accepted: write a dict {key: (low, high)} or {key: (low, high, start)}, for example {&quot;length_mm&quot;: (2000, 8000)}.</translation>
    </message>
    <message>
        <source>goal: il valore %1 non è ammesso: scrivere &quot;min&quot;, &quot;max&quot; o il valore da raggiungere.</source>
        <translation>goal: the value %1 is not accepted: write &quot;min&quot;, &quot;max&quot; or the value to reach.</translation>
    </message>
    <message>
        <source>method: &quot;%1&quot; non è ammesso: bobyqa, cobyla, direct o multistart.</source>
        <translation>method: &quot;%1&quot; is not accepted: bobyqa, cobyla, direct or multistart.</translation>
    </message>
    <message>
        <source>%1 interrotto da Ctrl-C dopo %2 valutazioni: il risultato è il migliore finora.</source>
        <translation>%1 interrupted by Ctrl-C after %2 evaluations: the result is the best so far.</translation>
    </message>
    <message>
        <source>condotto.optimize: il valore %1 non è raggiunto entro i limiti; il più vicino è %2, quello del risultato.</source>
        <translation>condotto.optimize: the value %1 is not reached within the bounds; the closest is %2, that of the result.</translation>
    </message>
    <message>
        <source>%1gas: il valore %2 non è ammesso: scrivere &quot;aria&quot; (&quot;air&quot;) oppure &quot;scarico&quot; (&quot;exhaust&quot;).</source>
        <translation>%1gas: the value %2 is not accepted: write &quot;air&quot; (&quot;aria&quot;) or &quot;exhaust&quot; (&quot;scarico&quot;).</translation>
    </message>
</context>
<context>
    <name>rete</name>
    <message>
        <source>sinistro</source>
        <translation>left</translation>
    </message>
    <message>
        <source>destro</source>
        <translation>right</translation>
    </message>
    <message>
        <source>La giunzione %1 unisce %2 estremi di condotto: ne servono almeno due.</source>
        <translation>Junction %1 joins %2 duct ends: at least two are needed.</translation>
    </message>
    <message>
        <source>La giunzione %1 ha %2 coefficienti di perdita per %3 estremi: ne serve uno per estremo.</source>
        <translation>Junction %1 has %2 loss coefficients for %3 ends: one per end is needed.</translation>
    </message>
    <message>
        <source>La giunzione %1 ha un coefficiente di perdita non valido all&apos;estremo %2: serve un numero finito maggiore o uguale a 0.</source>
        <translation>Junction %1 has an invalid loss coefficient at end %2: a finite number greater than or equal to 0 is needed.</translation>
    </message>
    <message>
        <source>La giunzione %1 nomina il condotto %2, che la rete non ha (condotti da 1 a %3).</source>
        <translation>Junction %1 names duct %2, which the network does not have (ducts 1 to %3).</translation>
    </message>
    <message>
        <source>L&apos;estremo %1 del condotto %2 è già su una giunzione: la giunzione %3 non può usarlo.</source>
        <translation>The %1 end of duct %2 is already on a junction: junction %3 cannot use it.</translation>
    </message>
    <message>
        <source>La rete non ha condotti.</source>
        <translation>The network has no ducts.</translation>
    </message>
    <message>
        <source>Il condotto %1 non ha mesh.</source>
        <translation>Duct %1 has no meshes.</translation>
    </message>
    <message>
        <source>La giunzione %1 non è stata costruita con le sue porte.</source>
        <translation>Junction %1 was not built with its ports.</translation>
    </message>
    <message>
        <source>La giunzione %1 e l&apos;estremo %2 che essa unisce non si corrispondono.</source>
        <translation>Junction %1 and its end %2 do not match.</translation>
    </message>
    <message>
        <source>Il condotto %1 termina su una giunzione che la rete non ha.</source>
        <translation>Duct %1 ends on a junction that the network does not have.</translation>
    </message>
    <message>
        <source>La rete non è connessa: il condotto %1 non è unito al condotto 1 da alcuna giunzione.</source>
        <translation>The network is not connected: no junction joins duct %1 to duct 1.</translation>
    </message>
</context>
<context>
    <name>sezioni</name>
    <message>
        <source>Sezione iniziale %1 del condotto: %2.</source>
        <translation>Initial section %1 of the duct: %2.</translation>
    </message>
    <message>
        <source>va da %1 a %2; ammesse posizioni finite con l&apos;inizio prima della fine</source>
        <translation>runs from %1 to %2; accepted: finite positions with the start before the end</translation>
    </message>
    <message>
        <source>inizia a %1; la prima sezione inizia a 0 mm, all&apos;estremità sinistra del condotto</source>
        <translation>starts at %1; the first section starts at 0 mm, the left end of the duct</translation>
    </message>
    <message>
        <source>inizia a %1, prima della fine della sezione %2 (%3); le sezioni vanno in ordine di posizione, senza sovrapporsi</source>
        <translation>starts at %1, before the end of section %2 (%3); the sections go in order of position, without overlapping</translation>
    </message>
    <message>
        <source>inizia a %1, dopo la fine della sezione %2 (%3); le sezioni coprono il condotto senza lasciare vuoti</source>
        <translation>starts at %1, after the end of section %2 (%3); the sections cover the duct without gaps</translation>
    </message>
    <message>
        <source>finisce a %1; l&apos;ultima sezione finisce alla lunghezza del condotto, %2</source>
        <translation>ends at %1; the last section ends at the length of the duct, %2</translation>
    </message>
    <message>
        <source>pressione %1 atm; ammessi valori finiti maggiori di 0 atm</source>
        <translation>pressure %1 atm; accepted: finite values greater than 0 atm</translation>
    </message>
    <message>
        <source>temperatura %1 K; ammessi valori finiti maggiori di 0 K</source>
        <translation>temperature %1 K; accepted: finite values greater than 0 K</translation>
    </message>
    <message>
        <source>purezza %1; ammessi valori da 0 (gas di scarico) a 1 (aria)</source>
        <translation>purity %1; accepted: values from 0 (exhaust gas) to 1 (air)</translation>
    </message>
    <message>
        <source>temperatura di parete %1 K; ammessi valori finiti maggiori di 0 K, oppure 0 per quella del condotto</source>
        <translation>wall temperature %1 K; accepted: finite values greater than 0 K, or 0 for the duct&apos;s</translation>
    </message>
</context>
<context>
    <name>sistema</name>
    <message>
        <source>file o cartella inesistente</source>
        <translation>no such file or directory</translation>
    </message>
    <message>
        <source>permesso negato</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>operazione non permessa</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>spazio esaurito sul dispositivo</source>
        <translation>no space left on device</translation>
    </message>
    <message>
        <source>quota del disco superata</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>file system in sola lettura</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>file troppo grande</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>è una cartella</source>
        <translation>is a directory</translation>
    </message>
    <message>
        <source>un elemento del percorso non è una cartella</source>
        <translation>a component of the path is not a directory</translation>
    </message>
    <message>
        <source>errore di ingresso/uscita del dispositivo</source>
        <translation>device input/output error</translation>
    </message>
    <message>
        <source>il file esiste già</source>
        <translation>file exists</translation>
    </message>
    <message>
        <source>nome del file troppo lungo</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>troppi collegamenti simbolici nel percorso</source>
        <translation>too many symbolic links in the path</translation>
    </message>
    <message>
        <source>troppi file aperti nel processo</source>
        <translation>too many open files in the process</translation>
    </message>
    <message>
        <source>troppi file aperti nel sistema</source>
        <translation>too many open files in the system</translation>
    </message>
    <message>
        <source>dispositivo o risorsa occupati</source>
        <translation>device or resource busy</translation>
    </message>
    <message>
        <source>file in uso</source>
        <translation>text file busy</translation>
    </message>
    <message>
        <source>collegamento fra file system diversi non ammesso</source>
        <translation>link across file systems not allowed</translation>
    </message>
    <message>
        <source>argomento non valido</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>memoria esaurita</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>chiamata di sistema interrotta</source>
        <translation>interrupted system call</translation>
    </message>
    <message>
        <source>dispositivo o indirizzo inesistente</source>
        <translation>no such device or address</translation>
    </message>
    <message>
        <source>dispositivo inesistente</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>descrittore di file non valido</source>
        <translation>bad file descriptor</translation>
    </message>
    <message>
        <source>riferimento a un file remoto non più valido</source>
        <translation>stale remote file handle</translation>
    </message>
    <message>
        <source>risorsa temporaneamente non disponibile</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>tempo scaduto</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>canale interrotto</source>
        <translation>broken pipe</translation>
    </message>
    <message>
        <source>errore sconosciuto</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>errore di sistema n. %1</source>
        <translation>system error no. %1</translation>
    </message>
    <message>
        <source>Impossibile creare il file &quot;%1&quot;: %2</source>
        <translation>Cannot create the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile aprire il file &quot;%1&quot;: %2</source>
        <translation>Cannot open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile scrivere il file &quot;%1&quot;: %2</source>
        <translation>Cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile leggere il file &quot;%1&quot;: %2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile chiudere il file &quot;%1&quot;: %2</source>
        <translation>Cannot close the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile sostituire il file &quot;%1&quot;: %2</source>
        <translation>Cannot replace the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>spettro</name>
    <message>
        <source>Lo spettro vuole una traccia di almeno 2 campioni.</source>
        <translation>A spectrum needs a trace of at least 2 samples.</translation>
    </message>
    <message>
        <source>Lo spettro vuole un passo di campionamento maggiore di zero.</source>
        <translation>A spectrum needs a sampling step greater than zero.</translation>
    </message>
    <message>
        <source>La traccia ha un valore non finito al campione %1.</source>
        <translation>The trace has a value that is not finite at sample %1.</translation>
    </message>
    <message>
        <source>Lo spettro vuole una storia di almeno 2 record.</source>
        <translation>A spectrum needs a history of at least 2 records.</translation>
    </message>
    <message>
        <source>La storia non contiene la pressione a %1 mm: spettro non disponibile.</source>
        <translation>The history does not hold the pressure at %1 mm: no spectrum.</translation>
    </message>
</context>
<context>
    <name>verifiche</name>
    <message>
        <source>bilancio di massa del sistema</source>
        <translation>mass balance of the whole system</translation>
    </message>
    <message>
        <source>scarto massimo relativo alla massa iniziale %1 kg</source>
        <translation>largest residual relative to the initial mass %1 kg</translation>
    </message>
    <message>
        <source>portata in flusso critico</source>
        <translation>choked mass flow</translation>
    </message>
    <message>
        <source>nessun passo in flusso critico: niente da verificare</source>
        <translation>no choked step: nothing to check</translation>
    </message>
    <message>
        <source>velocità del fronte più ripido</source>
        <translation>speed of the steepest front</translation>
    </message>
    <message>
        <source>nessun fronte di compressione seguibile lungo il condotto</source>
        <translation>no compression front that can be followed along the duct</translation>
    </message>
    <message>
        <source>bilancio di energia del sistema</source>
        <translation>energy balance of the whole system</translation>
    </message>
    <message>
        <source>scarto massimo relativo all&apos;energia iniziale %1 J; calore d&apos;attrito %2 J</source>
        <translation>largest residual relative to the initial energy %1 J; friction heat %2 J</translation>
    </message>
    <message>
        <source>scarto relativo massimo dalla formula della portata critica in %1 passi (%2 verso il condotto, %3 verso il plenum)</source>
        <translation>largest relative difference from the choked-flow formula over %1 steps (%2 into the duct, %3 into the plenum)</translation>
    </message>
    <message>
        <source>fronte a %1 ms, rapporto di pressione %2: %3 m/s contro %4 m/s del salto isentropico (urto normale: %5 m/s)</source>
        <translation>front at %1 ms, pressure ratio %2: %3 m/s against %4 m/s of the isentropic jump (normal shock: %5 m/s)</translation>
    </message>
    <message>
        <source>scarto relativo massimo dalla formula della portata critica in %1 passo (%2 verso il condotto, %3 verso il plenum)</source>
        <translation>largest relative difference from the choked-flow formula over %1 step (%2 into the duct, %3 into the plenum)</translation>
    </message>
    <message>
        <source>; calore attraverso la parete %1 J</source>
        <translation>; heat through the wall %1 J</translation>
    </message>
    <message>
        <source>scarto massimo relativo alla massa iniziale %1 kg di tutti i condotti e plenum</source>
        <translation>largest deviation relative to the initial mass %1 kg of all ducts and plenums</translation>
    </message>
    <message>
        <source>scarto massimo relativo all&apos;energia iniziale %1 J di tutti i condotti e plenum; calore d&apos;attrito %2 J, dalla parete %3 J</source>
        <translation>largest deviation relative to the initial energy %1 J of all ducts and plenums; friction heat %2 J, from the wall %3 J</translation>
    </message>
</context>
</TS>
