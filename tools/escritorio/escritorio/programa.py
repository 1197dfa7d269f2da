"""Running a program as a user would: in an environment of the test's choosing, with its
output in files, under a limit if need be, with a deadline for its end, and how it ended."""

import os
import resource
import signal
import subprocess
import threading

from .espera import PLAZO, hasta

MiB = 1024 * 1024
# What is kept of each output of a run with a folder, and of a core dump, unless told: far
# more than the programs write, and little enough that a run that writes without end fills no
# disk.
TOPE = 1 * MiB
# How large any file that such a run writes may grow, its stderr held back in memory included:
# far more than a window's shared-memory buffer. Past it the program gets SIGXFSZ.
TOPE_ARCHIVO = 64 * MiB


def entorno(**cambios):
    """This process's environment without Qt's own settings, with the changes given: a value
    of None removes the variable."""
    resultado = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    for clave, valor in cambios.items():
        if valor is None:
            resultado.pop(clave, None)
        else:
            resultado[clave] = valor
    return resultado


def recorte(texto, largo=2000):
    """A program's output for a failure's message: its start, up to largo characters, and how
    much more it wrote."""
    return texto if len(texto) <= largo else f"{texto[:largo]}[... {len(texto) - largo} characters more]"


def llamar(*orden):
    """Runs a helper command to its end and returns its standard output, stripped."""
    return subprocess.run(orden, capture_output=True, text=True, timeout=30).stdout.strip()


class Programa:
    """One run of a program (a command line; a bare name is looked up in the PATH of its
    environment, which is this process's unless told). With a folder, the run works in it,
    and the folder takes its standard output and error (the files stdout and stderr) and any
    core dump, each kept up to tope bytes: a run that writes more is killed at once, and fin()
    says so. Without one, the program writes where this process does. It can be given a
    limit: (resource, value)."""

    def __init__(self, orden, entorno=None, carpeta=None, limite=None, tope=TOPE):
        self.carpeta = carpeta
        self.tope = tope
        self.desbordado = False  # whether it was killed for writing more than tope
        self.salidas = [open(os.path.join(carpeta, n), "w+b", buffering=0) for n in ("stdout", "stderr")] if carpeta else []
        # The output comes through pipes, each read by a thread that keeps it up to the cap: a
        # file size limit that low would hold the shared-memory files that a window draws into.
        tubos = [os.pipe() for _ in self.salidas]

        def preparar():
            if carpeta:
                resource.setrlimit(resource.RLIMIT_CORE, (tope, tope))
                resource.setrlimit(resource.RLIMIT_FSIZE, (TOPE_ARCHIVO, TOPE_ARCHIVO))
            if limite is not None:
                resource.setrlimit(limite[0], (limite[1], limite[1]))

        # A path stays the same program when the run works in another folder.
        orden = [os.path.abspath(orden[0]) if os.sep in orden[0] else orden[0], *orden[1:]]
        # The status is read with waitpid, for the core dump flag; the Popen object is kept so
        # that it does not reap the process first.
        self.proceso = subprocess.Popen(orden, env=entorno, cwd=carpeta, stdin=subprocess.DEVNULL,
                                        stdout=tubos[0][1] if carpeta else None,
                                        stderr=tubos[1][1] if carpeta else None,
                                        preexec_fn=preparar if carpeta or limite else None)
        self.pid = self.proceso.pid
        self.estado = None  # the wait status, once it has ended
        self.lectores = []
        for (lectura, escritura), archivo in zip(tubos, self.salidas):
            os.close(escritura)
            lector = threading.Thread(target=self._guardar, args=(lectura, archivo), daemon=True)
            lector.start()
            self.lectores.append(lector)

    def _guardar(self, lectura, archivo):
        """Keeps what comes through the pipe in the file, up to the cap; past it, kills the
        program and drops the rest."""
        escrito = 0
        with open(lectura, "rb", buffering=0) as tubo:
            while bloque := tubo.read(65536):
                if escrito < self.tope:
                    archivo.write(bloque[:self.tope - escrito])
                escrito += len(bloque)
                if escrito > self.tope and not self.desbordado:
                    self.desbordado = True
                    try:
                        os.kill(self.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass

    def vivo(self):
        if self.estado is None:
            pid, estado = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.estado = estado
        return self.estado is None

    def esperar_fin(self, plazo=PLAZO):
        """Waits up to plazo seconds for the program to end; one still running then is killed.
        Returns whether it had ended by itself."""
        if hasta(lambda: not self.vivo(), plazo):
            return True
        self.parar()
        return False

    def parar(self, senal=signal.SIGKILL):
        """Ends the program with the signal, SIGKILL unless told, and waits for its end; one
        still running PLAZO seconds after another signal is killed."""
        if not self.vivo():
            return
        os.kill(self.pid, senal)
        if not hasta(lambda: not self.vivo(), PLAZO):
            os.kill(self.pid, signal.SIGKILL)
            _, self.estado = os.waitpid(self.pid, 0)

    def salida(self, cual=1):
        """What it wrote on stderr (or, with 0, on stdout): once it has ended, all of it, up to
        the cap."""
        if not self.vivo():
            # What it wrote last may still be in the pipe; a process that it left behind may
            # hold the pipe open, so only for a while.
            self.lectores[cual].join(PLAZO)
        with open(self.salidas[cual].name, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def fin(self):
        """How it ended, as a text: "estado 1", "señal 11 (core)", "señal 9 (... tope ...)"."""
        if self.estado is None:
            return "en marcha"
        if os.WIFEXITED(self.estado):
            return f"estado {os.WEXITSTATUS(self.estado)}"
        texto = f"señal {os.WTERMSIG(self.estado)}"
        if self.desbordado:
            texto += f" (escribió más de {self.tope} bytes en su salida; se lo mató)"
        elif self.carpeta and os.WTERMSIG(self.estado) == signal.SIGXFSZ:
            texto += f" (un archivo suyo llegó a {TOPE_ARCHIVO} bytes)"
        return texto + " (core)" if os.WCOREDUMP(self.estado) else texto

    def nucleos(self):
        """The core dumps that it left in its folder."""
        return [n for n in os.listdir(self.carpeta) if n.startswith("core")]
