<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>MainTimerStateConnectEeg</name>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Идет подключение к ЭЭГ</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>ЭЭГ недоступно!</translation>
    </message>
</context>
<context>
    <name>MainTimerStateContactsRead</name>
    <message>
        <source>Загрузка информации с сервера...</source>
        <translation>Загрузка информации с сервера...</translation>
    </message>
    <message>
        <source>Блокнот</source>
        <translation>Блокнот</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Идет подключение к ЭЭГ</translation>
    </message>
    <message>
        <source>Не могу получить список контактов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Не могу получить список контактов.
Проверьте соединение и перезапустите программу.</translation>
    </message>
    <message>
        <source>Не могу получить список чатов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Не могу получить список чатов.
Проверьте соединение и перезапустите программу.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о сообщениях.
Проверьте соединение и перезапустите программу.</source>
        <translation>Не могу получить информацию о сообщениях.
Проверьте соединение и перезапустите программу.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о новостных каналах.
Проверьте соединение и перезапустите программу.</source>
        <translation>Не могу получить информацию о новостных каналах.
Проверьте соединение и перезапустите программу.</translation>
    </message>
</context>
<context>
    <name>MainTimerStateWaitDialog</name>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>СТАРТ ЧЕРЕЗ %i</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Сенновара</source>
        <translation>Сенновара</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>ЭЭГ недоступно!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>Отсутствует соединение с веб-сервисом!</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;green&quot;&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;green&quot;&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Не пройдена калибровка!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>СТАРТ</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Идет подключение к ЭЭГ</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>Отсутствует связь с сервером</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Неверный логин/пароль для связи с сервером</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Следующие контакты отошли: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>РЕКОРДЫ ПО ХОДАМ</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>РЕКОРДЫ ПО ВРЕМЕНИ</translation>
    </message>
    <message>
        <source>Количество непрочитанных сообщений: </source>
        <translation>Количество непрочитанных сообщений: </translation>
    </message>
    <message>
        <source>Написать</source>
        <translation>Написать</translation>
    </message>
    <message>
        <source>Окно
контактов</source>
        <translation>Окно
контактов</translation>
    </message>
    <message>
        <source>Главный
экран</source>
        <translation>Главный
экран</translation>
    </message>
    <message>
        <source>На
главный
экран</source>
        <translation>На
главный
экран</translation>
    </message>
    <message>
        <source>К списку
чатов</source>
        <translation>К списку
чатов</translation>
    </message>
    <message>
        <source>Выбрать
заметку</source>
        <translation>Выбрать
заметку</translation>
    </message>
    <message>
        <source>Сохранить
заметку</source>
        <translation>Сохранить
заметку</translation>
    </message>
    <message>
        <source>Сохранить
все
заметки</source>
        <translation>Сохранить
все
заметки</translation>
    </message>
    <message>
        <source>Новая
заметка</source>
        <translation>Новая
заметка</translation>
    </message>
    <message>
        <source>Новостные
ленты</source>
        <translation>Новостные
ленты</translation>
    </message>
</context>
<context>
    <name>MainWindowProceed</name>
    <message>
        <source>Пользовательский экран не найден</source>
        <translation>Пользовательский экран не найден</translation>
    </message>
    <message>
        <source>Список контактов пуст</source>
        <translation>Список контактов пуст</translation>
    </message>
    <message>
        <source>Хочу пить</source>
        <translation>Хочу пить</translation>
    </message>
    <message>
        <source>Хочу есть</source>
        <translation>Хочу есть</translation>
    </message>
    <message>
        <source>Хочу в туалет</source>
        <translation>Хочу в туалет</translation>
    </message>
    <message>
        <source>Список новостных лент пуст</source>
        <translation>Список новостных лент пуст</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>ПРИВЕТ!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>КАК ДЕЛА?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>ОТЛИЧНО</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>ПОКА</translation>
    </message>
</context>
<context>
    <name>MemoryGameResultWindowProceed</name>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>ВЫ МОЛОДЕЦ</source>
        <translation>ВЫ МОЛОДЕЦ</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>ОТЛИЧНО</translation>
    </message>
    <message>
        <source>ВЫ УМНИЦА</source>
        <translation>ВЫ УМНИЦА</translation>
    </message>
    <message>
        <source>ТАК ДЕРЖАТЬ</source>
        <translation>ТАК ДЕРЖАТЬ</translation>
    </message>
</context>
<context>
    <name>memoryresultwindow</name>
    <message>
        <source>ЗАКРЫТЬ</source>
        <translation>ЗАКРЫТЬ</translation>
    </message>
</context>
<context>
    <name>StartWindowProceed</name>
    <message>
        <source>Тревога!!!</source>
        <translation>Тревога!!!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>РАЗБЛОКИРОВАТЬ</source>
        <translation>РАЗБЛОКИРОВАТЬ</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ ОТДЫХ</source>
        <translation>ПРОДОЛЖИТЬ ОТДЫХ</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;РАЗБЛОКИРОВАТЬ&quot;.</source>
        <translation>Для выхода из режима отдыха нажмите на кнопку &quot;РАЗБЛОКИРОВАТЬ&quot;.</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ РАБОТУ</source>
        <translation>ПРОДОЛЖИТЬ РАБОТУ</translation>
    </message>
    <message>
        <source>ОТМЕНА</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;ПРОДОЛЖИТЬ РАБОТУ&quot;.
Для продолжения отдыха нажмите на кнопку &quot;ОТМЕНА&quot;</source>
        <translation>Для выхода из режима отдыха нажмите на кнопку &quot;ПРОДОЛЖИТЬ РАБОТУ&quot;.
Для продолжения отдыха нажмите на кнопку &quot;ОТМЕНА&quot;</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>У меня болит голова!</source>
        <translation>У меня болит голова!</translation>
    </message>
    <message>
        <source>У меня болит горло!</source>
        <translation>У меня болит горло!</translation>
    </message>
    <message>
        <source>У меня болит грудь!</source>
        <translation>У меня болит грудь!</translation>
    </message>
    <message>
        <source>У меня болит живот!</source>
        <translation>У меня болит живот!</translation>
    </message>
    <message>
        <source>У меня болит левое плечо!</source>
        <translation>У меня болит левое плечо!</translation>
    </message>
    <message>
        <source>У меня болит левая рука!</source>
        <translation>У меня болит левая рука!</translation>
    </message>
    <message>
        <source>У меня болит левая кисть!</source>
        <translation>У меня болит левая кисть!</translation>
    </message>
    <message>
        <source>У меня болит левая нога!</source>
        <translation>У меня болит левая нога!</translation>
    </message>
    <message>
        <source>У меня болит левая голень!</source>
        <translation>У меня болит левая голень!</translation>
    </message>
    <message>
        <source>У меня болит левая ступня!</source>
        <translation>У меня болит левая ступня!</translation>
    </message>
    <message>
        <source>У меня болит правое плечо!</source>
        <translation>У меня болит правое плечо!</translation>
    </message>
    <message>
        <source>У меня болит правая рука!</source>
        <translation>У меня болит правая рука!</translation>
    </message>
    <message>
        <source>У меня болит правая кисть!</source>
        <translation>У меня болит правая кисть!</translation>
    </message>
    <message>
        <source>У меня болит правая нога!</source>
        <translation>У меня болит правая нога!</translation>
    </message>
    <message>
        <source>У меня болит правая голень!</source>
        <translation>У меня болит правая голень!</translation>
    </message>
    <message>
        <source>У меня болит правая ступня!</source>
        <translation>У меня болит правая ступня!</translation>
    </message>
    <message>
        <source>Список заметок пуст!</source>
        <translation>Список заметок пуст!</translation>
    </message>
    <message>
        <source>Заметка не выбрана!</source>
        <translation>Заметка не выбрана!</translation>
    </message>
    <message>
        <source>Заметка сохранена в файл: %1</source>
        <translation>Заметка сохранена в файл: %1</translation>
    </message>
    <message>
        <source>Все заметки сохранены в файл: %1</source>
        <translation>Все заметки сохранены в файл: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметку в файл</source>
        <translation>Не удалось сохранить заметку в файл</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметки в файл</source>
        <translation>Не удалось сохранить заметки в файл</translation>
    </message>
    <message>
        <source>Тревога!!!</source>
        <translation>Тревога!!!</translation>
    </message>
</context>
<context>
    <name>ContactsWindowProceed</name>
    <message>
        <source>Выберите другого пользователя</source>
        <translation>Выберите другого пользователя</translation>
    </message>
</context>
<context>
    <name>NewsWindowProceed</name>
    <message>
        <source>Эта новостная лента работает в демо-режиме</source>
        <translation>Эта новостная лента работает в демо-режиме</translation>
    </message>
</context>
<context>
    <name>NewsFeedWindowProceed</name>
    <message>
        <source>Тест. Работает в режиме эмуляции сервиса!</source>
        <translation>Тест. Работает в режиме эмуляции сервиса!</translation>
    </message>
    <message>
        <source>Новостей со ссылками нет</source>
        <translation>Новостей со ссылками нет</translation>
    </message>
    <message>
        <source>Тревога!!!</source>
        <translation>Тревога!!!</translation>
    </message>
</context>
<context>
    <name>ViewMessagesWindowProceed</name>
    <message>
        <source>Тревога!!!</source>
        <translation>Тревога!!!</translation>
    </message>
</context>
<context>
    <name>BaseChatWindowProceed</name>
    <message>
        <source>Я</source>
        <translation>Я</translation>
    </message>
    <message>
        <source>&lt;b&gt;(%1) Я:&lt;/b&gt; Тест. Работает в режиме эмуляции сервиса! {smile1} {smile2} {smile3}</source>
        <translation>&lt;b&gt;(%1) Я:&lt;/b&gt; Тест. Работает в режиме эмуляции сервиса! {smile1} {smile2} {smile3}</translation>
    </message>
    <message>
        <source>Я: %1</source>
        <translation>Я: %1</translation>
    </message>
    <message>
        <source>Введите сообщение для сохранения</source>
        <translation>Введите сообщение для сохранения</translation>
    </message>
    <message>
        <source>Сообщение уже есть в заметках!</source>
        <translation>Сообщение уже есть в заметках!</translation>
    </message>
    <message>
        <source>Сообщение добавлено в заметки!</source>
        <translation>Сообщение добавлено в заметки!</translation>
    </message>
</context>
<context>
    <name>ChatNotesWindowProceed</name>
    <message>
        <source>Истории сообщений с блокнотом не существует.</source>
        <translation>Истории сообщений с блокнотом не существует.</translation>
    </message>
    <message>
        <source>Нельзя отправлять сообщения из блокнота</source>
        <translation>Нельзя отправлять сообщения из блокнота</translation>
    </message>
</context>
</TS>
