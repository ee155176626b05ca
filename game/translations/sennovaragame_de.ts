<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Игра Сенновара</source>
        <translation>Sennovara-Spiel</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG nicht verfügbar!</translation>
    </message>
    <message>
        <source>НАЧАТЬ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ</source>
        <translation>WEITER</translation>
    </message>
    <message>
        <source>НАЧАТЬ
СНАЧАЛА</source>
        <translation>NEU
BEGINNEN</translation>
    </message>
    <message>
        <source>ВЫХОД</source>
        <translation>BEENDEN</translation>
    </message>
    <message>
        <source>
Предыдущий результат калибровки: %1/%2</source>
        <translation>
Voriges Kalibrierungsergebnis: %1/%2</translation>
    </message>
    <message>
        <source>Остутствует связь с сервером</source>
        <translation>Keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Falscher Benutzername/falsches Passwort für den Server</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Folgende Elektroden haben sich gelöst: </translation>
    </message>
    <message>
        <source>Во всех ячейках сетки находятся изображения животных, одно из которых вначале будет выделено более ярким (светлым) цветом, и увеличено в размерах. Это – «целевое изображение». Ваша задача заключается в том, чтобы смотреть на целевое изображение и мысленно четко и эмоционально реагировать (считать) в ответ на его подсветки. В момент подсветки целевое изображение также будет немного видоизменяться. Когда все подсветки закончатся, то после небольшой паузы будет предложено следующее целевое изображение, и процесс повторится. Постарайтесь не обращать внимания и не отвлекаться на подсветки других изображений (кроме целевого), ограничить всякие движения и не отвлекаться на посторонние мысли.</source>
        <translation>In allen Zellen des Rasters befinden sich Tierbilder; eines davon wird zu Beginn heller (leuchtender) hervorgehoben und vergrößert. Das ist das „Zielbild“. Ihre Aufgabe ist es, das Zielbild anzusehen und innerlich deutlich und mit Gefühl auf jedes Aufleuchten zu reagieren (zu zählen). Beim Aufleuchten verändert sich das Zielbild auch ein wenig. Wenn alle Aufleuchtungen vorbei sind, wird nach einer kurzen Pause das nächste Zielbild angeboten, und der Vorgang wiederholt sich. Versuchen Sie, die Aufleuchtungen der anderen Bilder (außer dem Zielbild) nicht zu beachten, sich möglichst wenig zu bewegen und sich nicht von anderen Gedanken ablenken zu lassen.</translation>
    </message>
    <message>
        <source>Во всех ячейках сетки находятся изображения животных, одно из которых вначале будет выделено более ярким (светлым) цветом, которое называется целевым. Ваше задание будет таким же, как и на предыдущем этапе – смотреть на целевое изображение и мысленно четко и эмоционально реагировать (считать) в ответ на его подсветки. Когда все подсветки закончатся, то после небольшой паузы будет предложено следующее целевое изображение, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>In allen Zellen des Rasters befinden sich Tierbilder; eines davon, das Zielbild, wird zu Beginn heller (leuchtender) hervorgehoben. Ihre Aufgabe ist dieselbe wie in der vorigen Stufe: das Zielbild ansehen und innerlich deutlich und mit Gefühl auf jedes Aufleuchten reagieren (zählen). Wenn alle Aufleuchtungen vorbei sind, wird nach einer kurzen Pause das nächste Zielbild angeboten, und der Vorgang wiederholt sich. Bemühen Sie sich, die Aufgabe so sorgfältig und aufmerksam wie in der vorigen Stufe zu erfüllen.</translation>
    </message>
    <message>
        <source>Во всех ячейках сетки будут расположены буквы. Одна из букв сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Эта буква называется «целевой». Когда начнутся подсветки строк и столбцов, Вашей задачей, как и на предыдущих этапах, будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой буквы. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая буква, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>In den Zellen des Rasters stehen Buchstaben. Ein Buchstabe wird zu Beginn heller (leuchtender) als die anderen hervorgehoben. Dieser Buchstabe heißt „Zielbuchstabe“. Wenn die Zeilen und Spalten aufleuchten, ist Ihre Aufgabe wie in den vorigen Stufen, innerlich deutlich und mit Gefühl auf jedes Aufleuchten des Zielbuchstabens zu reagieren (zu zählen). Wenn alle Aufleuchtungen vorbei sind, wird nach einer kurzen Pause der nächste Zielbuchstabe angeboten, und der Vorgang wiederholt sich. Bemühen Sie sich, die Aufgabe so sorgfältig und aufmerksam wie in der vorigen Stufe zu erfüllen.</translation>
    </message>
    <message>
        <source>Теперь размер сетки немного увеличен. В остальном задание остается таким же, как и на предыдущем этапе. Одна из букв сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Это буква называется «целевой». Когда начнутся подсветки строк и столбцов, Вашей задачей будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой буквы. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая буква, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>Das Raster ist jetzt etwas größer. Sonst bleibt die Aufgabe dieselbe wie in der vorigen Stufe. Ein Buchstabe wird zu Beginn heller (leuchtender) als die anderen hervorgehoben. Dieser Buchstabe heißt „Zielbuchstabe“. Wenn die Zeilen und Spalten aufleuchten, ist Ihre Aufgabe, innerlich deutlich und mit Gefühl auf jedes Aufleuchten des Zielbuchstabens zu reagieren (zu zählen). Wenn alle Aufleuchtungen vorbei sind, wird nach einer kurzen Pause der nächste Zielbuchstabe angeboten, und der Vorgang wiederholt sich. Bemühen Sie sich, die Aufgabe so sorgfältig und aufmerksam wie in der vorigen Stufe zu erfüllen.</translation>
    </message>
    <message>
        <source>Теперь сетка видоизменилась еще больше. В ней также появились различные символы и короткие фразы. Однако задание остается таким же, как и на предыдущем этапе. Одна из ячеек сетки вначале будет выделена более ярким (светлым) цветом, чем остальные. Эта ячейка называется «целевой». Целевой может стать любая ячейка на экране. Когда начнутся подсветки строк и столбцов, Вашей задачей будет мысленно четко и эмоционально реагировать (считать) в ответ на подсветки целевой ячейки. Когда все подсветки закончатся, то после небольшой паузы будет предложена следующая целевая ячейка, и процесс повторится. Старайтесь выполнять задание так же тщательно и внимательно, как и на предыдущем этапе.</source>
        <translation>Das Raster hat sich noch mehr verändert. Es enthält jetzt auch verschiedene Zeichen und kurze Phrasen. Die Aufgabe bleibt aber dieselbe wie in der vorigen Stufe. Eine Zelle wird zu Beginn heller (leuchtender) als die anderen hervorgehoben. Diese Zelle heißt „Zielzelle“. Jede Zelle des Bildschirms kann zur Zielzelle werden. Wenn die Zeilen und Spalten aufleuchten, ist Ihre Aufgabe, innerlich deutlich und mit Gefühl auf jedes Aufleuchten der Zielzelle zu reagieren (zu zählen). Wenn alle Aufleuchtungen vorbei sind, wird nach einer kurzen Pause die nächste Zielzelle angeboten, und der Vorgang wiederholt sich. Bemühen Sie sich, die Aufgabe so sorgfältig und aufmerksam wie in der vorigen Stufe zu erfüllen.</translation>
    </message>
    <message>
        <source>Теперь Вы можете приступить к настоящей калибровке!</source>
        <translation>Jetzt können Sie mit der eigentlichen Kalibrierung beginnen!</translation>
    </message>
    <message>
        <source>ОТДОХНИТЕ! СТАРТ ЧЕРЕЗ %i</source>
        <translation>PAUSE! START IN %i</translation>
    </message>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>START IN %i</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером!</source>
        <translation>Keine Verbindung zum Server!</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером!</source>
        <translation>Falscher Benutzername/falsches Passwort für den Server!</translation>
    </message>
    <message>
        <source>Не получен ответ классификатора!</source>
        <translation>Keine Antwort vom Klassifikator!</translation>
    </message>
    <message>
        <source>Жду результатов калибровки...</source>
        <translation>Warte auf die Kalibrierungsergebnisse...</translation>
    </message>
    <message>
        <source>Отлично! Теперь можно приступить к настоящей калибровке!</source>
        <translation>Ausgezeichnet! Jetzt können Sie mit der echten Kalibrierung beginnen!</translation>
    </message>
    <message>
        <source>Отлично! Теперь возможен переход к следующему уровню тренировки.</source>
        <translation>Ausgezeichnet! Jetzt können Sie zur nächsten Trainingsstufe übergehen.</translation>
    </message>
    <message>
        <source>Необходимо потренироваться еще. Сделайте небольшую паузу и повторите процесс. Старайтесь более четко и эмоционально отмечать моменты целевых подсветок и меньше отвлекаться на другие подсветки, а также посторонние мысли.</source>
        <translation>Sie müssen noch etwas üben. Machen Sie eine kurze Pause und wiederholen Sie den Vorgang. Achten Sie deutlicher und bewusster auf die Momente, in denen das Ziel aufleuchtet, und lassen Sie sich weniger von anderen Aufleuchtungen und fremden Gedanken ablenken.</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>Загрузка информации с сервера...</source>
        <translation>Daten werden vom Server geladen...</translation>
    </message>
</context>
<context>
    <name>MainTimerStateConnectEeg</name>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG nicht verfügbar!</translation>
    </message>
</context>
<context>
    <name>MainTimerStateWaitDialog</name>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>START IN %i</translation>
    </message>
</context>
</TS>
